#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/vec.h"

// Rich-text colour tags: <color=red>, <color=#FF0000>, <color='#7298FF'>, </color>.
// Other tags (<b>, <size=..>) are dropped; unknown text stays as written.
struct TextRun {
    std::string text;
    Color color;
    bool colored = false;  // false: the control's own colour
};

std::vector<TextRun> ParseRichText(const std::string& text, const Color& base);
std::string StripRichText(const std::string& text);
bool ParseColor(const std::string& text, Color& out);
// The colour names tags may use, with the one palette every front end draws them in.
const std::vector<std::pair<std::string, Color>>& RichTextPalette();
