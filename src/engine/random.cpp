#include "engine/random.h"

#include <algorithm>

namespace {
// xoshiro256** seeded by splitmix64: small, fast and identical everywhere.
struct State {
    uint64_t s[4];
};
State& state() {
    static State st = [] {
        State x{};
        uint64_t z = 0x9E3779B97F4A7C15ull;
        for (auto& w : x.s) {
            z += 0x9E3779B97F4A7C15ull;
            uint64_t t = z;
            t = (t ^ (t >> 30)) * 0xBF58476D1CE4E5B9ull;
            t = (t ^ (t >> 27)) * 0x94D049BB133111EBull;
            w = t ^ (t >> 31);
        }
        return x;
    }();
    return st;
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t z = seed;
    for (auto& w : state().s) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t t = z;
        t = (t ^ (t >> 30)) * 0xBF58476D1CE4E5B9ull;
        t = (t ^ (t >> 27)) * 0x94D049BB133111EBull;
        w = t ^ (t >> 31);
    }
}

uint64_t Random::NextBits() {
    auto& s = state().s;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min > max) {
        // (−1, −7) yields −6 … −1: the values above max up to min.
        int64_t span = int64_t(min) - int64_t(max);
        return int(int64_t(max) + 1 + int64_t(NextBits() % uint64_t(span)));
    }
    int64_t span = int64_t(max) - int64_t(min);
    return int(int64_t(min) + int64_t(NextBits() % uint64_t(span)));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive so both ends can come up.
    uint64_t r = NextBits() % ((1ull << 24) + 1);
    return float(r) / float(1 << 24);
}

float Random::Range(float min, float max) {
    float v = value();
    // min + (max - min) can round past max or stop short of it: the ends come out exact.
    if (v >= 1) return max;
    float r = min + (max - min) * v;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}
