#pragma once
#include <algorithm>
#include <limits>

// Counters stop at the int limits instead of wrapping round: a gem count at
// the top stays there when more ore is mined.
inline int SaturatingAdd(int a, int b) {
    int r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline void AddSaturating(int& counter, int amount) {
    counter = SaturatingAdd(counter, amount);
}

// A float taken from outside into [lo, hi]; NaN becomes lo.
inline float ClampFinite(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    return std::min(v, hi);
}
