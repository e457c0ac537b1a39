#include "engine/rich_text.h"

#include <cctype>
#include <map>

namespace {
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A recognised tag at position i: its length, and for a colour opening tag the colour.
enum class Tag { None, ColorOpen, ColorClose, Other };
Tag readTag(const std::string& s, size_t i, size_t& len, Color& color) {
    if (s[i] != '<') return Tag::None;
    size_t close = s.find('>', i);
    if (close == std::string::npos) return Tag::None;
    std::string body = s.substr(i + 1, close - i - 1);
    len = close - i + 1;
    if (body == "/color") return Tag::ColorClose;
    if (body.rfind("color=", 0) == 0) {
        std::string v = body.substr(6);
        if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        if (ParseColor(v, color)) return Tag::ColorOpen;
        return Tag::None;
    }
    static const char* others[] = {"b", "/b", "i", "/i", "/size"};
    for (auto* o : others)
        if (body == o) return Tag::Other;
    if (body.rfind("size=", 0) == 0) return Tag::Other;
    return Tag::None;
}
}  // namespace

bool ParseColor(const std::string& spec, Color& out) {
    static const std::map<std::string, Color> named = {
        {"red", Color::Rgb(255, 0, 0)},       {"green", Color::Rgb(0, 128, 0)},
        {"blue", Color::Rgb(0, 0, 255)},      {"yellow", Color::Rgb(255, 255, 0)},
        {"purple", Color::Rgb(128, 0, 128)},  {"orange", Color::Rgb(255, 165, 0)},
        {"white", Color::Rgb(255, 255, 255)}, {"black", Color::Rgb(0, 0, 0)},
        {"cyan", Color::Rgb(0, 255, 255)},    {"magenta", Color::Rgb(255, 0, 255)},
        {"grey", Color::Rgb(128, 128, 128)},  {"gray", Color::Rgb(128, 128, 128)},
        {"lime", Color::Rgb(0, 255, 0)},      {"brown", Color::Rgb(165, 42, 42)},
        {"aqua", Color::Rgb(0, 255, 255)},    {"silver", Color::Rgb(192, 192, 192)},
        {"navy", Color::Rgb(0, 0, 128)},      {"teal", Color::Rgb(0, 128, 128)},
        {"maroon", Color::Rgb(128, 0, 0)},    {"olive", Color::Rgb(128, 128, 0)},
        {"lightblue", Color::Rgb(173, 216, 230)}, {"darkblue", Color::Rgb(0, 0, 160)},
    };
    if (spec.empty()) return false;
    if (spec[0] == '#') {
        std::string h = spec.substr(1);
        if (h.size() != 6 && h.size() != 8) return false;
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
    for (char c : spec) lower += char(std::tolower(static_cast<unsigned char>(c)));
    auto it = named.find(lower);
    if (it == named.end()) return false;
    out = it->second;
    return true;
}

std::vector<TextRun> ParseRichText(const std::string& s, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string cur;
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
            cur += s[i++];
            continue;
        }
        flush();
        if (t == Tag::ColorOpen) stack.push_back(c);
        else if (t == Tag::ColorClose && !stack.empty()) stack.pop_back();
        i += len;
    }
    flush();
    return runs;
}

std::string StripRichText(const std::string& s) {
    std::string out;
    for (auto& r : ParseRichText(s, Color::White())) out += r.text;
    return out;
}
