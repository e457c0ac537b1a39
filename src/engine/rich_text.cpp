/*
 * Splits tagged text into runs of one colour each. ParseRichText walks the string, asks readTag
 * whether a tag starts at the current position, and keeps a stack of open colours whose top
 * colours the text that follows. StripRichText uses the same walk and drops the colours, so both
 * agree on what is a tag.
 */
#include "engine/rich_text.h"

#include <cctype>

namespace {
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A recognised tag at position i: its length, and for a colour opening tag the colour.
enum class Tag { None, ColorOpen, ColorClose, Other };
// Sets len once a closing bracket is found, even if the result is None, so callers use it only for
// a recognised tag. For <color=red> it is 11, both brackets included. Tag names must match in
// lower case, while colour names may use either case.
Tag readTag(const std::string& s, size_t i, size_t& len, Color& color) {
    if (s[i] != '<') return Tag::None;
    size_t close = s.find('>', i);
    if (close == std::string::npos) return Tag::None;
    std::string body = s.substr(i + 1, close - i - 1);
    len = close - i + 1;
    if (body == "/color") return Tag::ColorClose;
    if (body.rfind("color=", 0) == 0) {
        std::string v = body.substr(6);
        // Quotes are removed only as a matching pair; a lone one stays and makes the colour
        // unknown.
        if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        if (ParseColor(v, color)) return Tag::ColorOpen;
        // An unknown colour leaves the opening tag visible as text. Its </color> is still
        // recognised and closes an outer colour if one is open.
        return Tag::None;
    }
    static const char* others[] = {"b", "/b", "i", "/i", "/size"};
    for (auto* o : others)
        if (body == o) return Tag::Other;
    if (body.rfind("size=", 0) == 0) return Tag::Other;
    return Tag::None;
}
}  // namespace

const std::vector<std::pair<std::string, Color>>& RichTextPalette() {
    // Lifted for a dark interface: every name stays readable on the panels and
    // over the map (the plain web colours "purple", "blue", "navy" are not).
    static const std::vector<std::pair<std::string, Color>> palette = {
        {"red", Color::Rgb(255, 72, 72)},        {"green", Color::Rgb(96, 220, 110)},
        {"blue", Color::Rgb(110, 160, 255)},     {"yellow", Color::Rgb(255, 225, 80)},
        {"purple", Color::Rgb(205, 135, 255)},   {"orange", Color::Rgb(255, 170, 60)},
        {"white", Color::Rgb(255, 255, 255)},    {"black", Color::Rgb(0, 0, 0)},
        {"cyan", Color::Rgb(90, 225, 240)},      {"magenta", Color::Rgb(255, 110, 230)},
        {"grey", Color::Rgb(165, 165, 175)},     {"gray", Color::Rgb(165, 165, 175)},
        {"lime", Color::Rgb(150, 255, 120)},     {"brown", Color::Rgb(210, 140, 90)},
        {"aqua", Color::Rgb(90, 225, 240)},      {"silver", Color::Rgb(200, 200, 210)},
        {"navy", Color::Rgb(120, 140, 240)},     {"teal", Color::Rgb(70, 205, 190)},
        {"maroon", Color::Rgb(230, 100, 120)},   {"olive", Color::Rgb(205, 205, 95)},
        {"lightblue", Color::Rgb(173, 216, 230)}, {"darkblue", Color::Rgb(110, 130, 245)},
    };
    return palette;
}

// Leaves out untouched when it returns false. Names ignore ASCII case; hex needs exactly six or
// eight digits after the #.
bool ParseColor(const std::string& text, Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string h = text.substr(1);
        if (h.size() != 6 && h.size() != 8) return false;
        // Alpha starts opaque and is replaced only by a fourth pair: #FF8000 gives 255, 128, 0,
        // 255.
        int v[4] = {255, 255, 255, 255};
        for (size_t k = 0; k < h.size() / 2; ++k) {
            int a = hex(h[2 * k]), b = hex(h[2 * k + 1]);
            if (a < 0 || b < 0) return false;
            v[k] = a * 16 + b;
        }
        out = Color::Rgb(v[0], v[1], v[2], v[3]);
        return true;
    }
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, colour] : RichTextPalette())
        if (name == lower) {
            out = colour;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& s, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string cur;
    // Ends the current run with the colour in force, so it must run before the stack changes.
    // Empty runs are never stored.
    auto flush = [&] {
        if (cur.empty()) return;
        runs.push_back({cur, stack.empty() ? base : stack.back(), !stack.empty()});
        cur.clear();
    };
    for (size_t i = 0; i < s.size();) {
        size_t len = 0;
        Color c;
        Tag t = readTag(s, i, len, c);
        if (t == Tag::None) {
            // Only this one character is taken as text, so a real tag later on is still found: in
            // "1 < 2 <b>" the first bracket stays and <b> is dropped.
            cur += s[i++];
            continue;
        }
        flush();
        // Nested colours return to the outer one when closed, an unclosed colour lasts to the end
        // of the text, and a stray </color> is dropped without effect.
        if (t == Tag::ColorOpen) stack.push_back(c);
        else if (t == Tag::ColorClose && !stack.empty()) stack.pop_back();
        i += len;
    }
    flush();
    return runs;
}

std::string StripRichText(const std::string& s) {
    std::string out;
    // The base colour passed here does not matter, as only the text of each run is kept.
    for (auto& r : ParseRichText(s, Color::White())) out += r.text;
    return out;
}
