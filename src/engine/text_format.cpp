#include "engine/text_format.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>

std::string ToText(int v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }

std::string ToText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Past seven digits a float has no fraction left to show, and its last
    // digits are noise: seven significant digits say all it knows.
    if (std::fabs(v) >= 1e7f) {
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
        return buf;
    }
    // One decimal at most, so 72.19999 reads 72.2 and 6.000001 reads 6. A
    // small rate (0.02) that one decimal would blur keeps its hundredths.
    double d = static_cast<double>(v);
    int places = std::fabs(d) < 0.095 ? 2 : 1;
    double scale = places == 2 ? 100 : 10;
    double r = std::round(d * scale) / scale;
    if (r == 0) return "0";  // no "-0"
    // What "%.*f" prints, without printf: whole numbers as their digits, others
    // by to_chars, which rounds as printf does.
    if (r == std::trunc(r)) return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r)).ptr);
    auto end = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, places).ptr;
    return std::string(buf, end);
}

float RoundHalfEven(float x) {
    // nearbyint follows the current rounding mode, which the game never changes from nearest-even.
    return std::nearbyint(x);
}

std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close == std::string::npos) {
                out += pattern.substr(i);
                break;
            }
            std::string idx = pattern.substr(i + 1, close - i - 1);
            size_t n = 0;
            bool digits = !idx.empty();
            for (char d : idx) {
                if (d < '0' || d > '9') digits = false;
                else n = n * 10 + size_t(d - '0');
            }
            if (digits && n < args.size()) out += args[n];
            else out += pattern.substr(i, close - i + 1);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}
