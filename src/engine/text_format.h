#pragma once
#include <string>
#include <type_traits>
#include <vector>

// The text of every shown number in messages, the {0} composite format and
// round-half-even, shared by every message of the game.
std::string ToText(int v);
std::string ToText(long long v);
// Every number the game shows: whole numbers whole, others with one decimal
// (2.5, 10, 72.2), under 0.1 with two (0.02), from ten million on seven
// significant digits (1.234568E+07).
std::string ToText(float v);
// The same characters written at `out`, which has room for kFloatChars; the end.
inline constexpr int kFloatChars = 32;
char* ToChars(float v, char* out);
std::string ToText(double v) = delete;  // game numbers are single precision
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s; }

// ⟦x⟧: nearest whole number, ties to even; stays a float.
float RoundHalfEven(float x);

// "{0} and {1}" with arguments turned into text by ToText.
std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args);
template <class... A>
std::string Format(const std::string& pattern, const A&... args) {
    return FormatArgs(pattern, {ToText(args)...});
}
