#pragma once
#include <cstdint>

// The one random source of the game. Seeded for reproducible runs.
// Distributions are our own so every platform draws the same numbers.
class Random {
public:
    static void Seed(uint64_t seed);
    // Lower bound included, upper excluded; reversed bounds give (max, min]; equal gives min.
    static int Range(int min, int max);
    // Both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static uint64_t NextBits();
};
