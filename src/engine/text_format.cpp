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
    double q = std::round(d * scale);
    double r = q / scale;
    if (r == 0) return "0";  // no "-0"
    if (r == std::trunc(r)) places = 0;
    // What "%.*f" prints of r, without printf: r is the double nearest q / scale,
    // far closer than the half unit printf rounds by, so its digits are q's with
    // the point put in.
    long long k = static_cast<long long>(q);
    if (places == 0) k = static_cast<long long>(r);
    bool minus = k < 0;
    unsigned long long u = minus ? 0ull - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, u).ptr;
    int n = int(end - digits);
    char* out = buf;
    if (minus) *out++ = '-';
    if (n <= places) {  // 0.5, 0.05
        *out++ = '0';
        *out++ = '.';
        for (int i = n; i < places; ++i) *out++ = '0';
        for (int i = 0; i < n; ++i) *out++ = digits[i];
    } else {
        for (int i = 0; i < n - places; ++i) *out++ = digits[i];
        if (places > 0) *out++ = '.';
        for (int i = n - places; i < n; ++i) *out++ = digits[i];
    }
    return std::string(buf, out);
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
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}".
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = pattern.find('}', i);
            // An unclosed brace leaves no placeholder to fill, so the rest is copied as it stands.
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
            // With two arguments {1} is filled, while {2}, {x} and {} stay in the text as written.
            if (digits && n < args.size()) out += args[n];
            else out += pattern.substr(i, close - i + 1);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}
