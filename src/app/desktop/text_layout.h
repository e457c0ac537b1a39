#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rich_text.h"

// Line breaking of rich-text runs, apart from any font so tests can drive it.
namespace text_layout {

// Bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t CharLength(unsigned char lead);
// The characters of a UTF-8 string, one string each.
std::vector<std::string_view> SplitChars(std::string_view s);
size_t CountChars(std::string_view s);
// Removes the last whole character; nothing happens to an empty string.
void PopLastChar(std::string& s);
// The first character, or empty.
std::string FirstChar(std::string_view s);

struct Piece {
    std::string text;
    Color color;
    float x = 0;  // from the line's left edge
    float width = 0;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0;
};

// Width of one character in pixels.
using MeasureFn = std::function<float(std::string_view ch)>;

// Lays the runs out into lines no wider than maxWidth (<= 0: break only at '\n').
// Chinese breaks between any two characters; a Latin word stays whole when it fits,
// and closing punctuation never starts a line.
std::vector<Line> Layout(const std::vector<TextRun>& runs, float maxWidth,
                         const MeasureFn& measure);

}  // namespace text_layout
