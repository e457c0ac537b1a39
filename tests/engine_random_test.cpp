// The game's one random source and its range rules.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/engine.h"

namespace {

// Collects the distinct values drawn. The ranges used here hold ten values at most, so 2000 draws
// leave practically no chance of missing one, and the fixed seed makes the outcome repeatable.
std::set<int> drawInts(int lo, int hi, int n = 2000) {
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(Random::Range(lo, hi));
    return seen;
}

// Both ends are included here, unlike in Random::Range, and from > to gives an empty set.
std::set<int> span(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i) s.insert(i);
    return s;
}

// The first argument can be drawn and the second cannot, whichever is larger: (10, 0) gives 1 to
// 10. Equal arguments give that one value.
TEST(EngineRandom, IntRangeIncludesLowerExcludesUpper) {
    Random::Seed(12345);
    struct Case {
        int lo, hi;
        std::set<int> values;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}},
        {-1, -7, span(-6, -1)},  // reversed: above the upper bound up to the lower one
        {5, 5, {5}},
        {-3, 2, span(-3, 1)},
        {10, 0, span(1, 10)},
        {1, 2, {1}},
        {7, 6, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.lo << ", " << c.hi << ")");
        EXPECT_EQ(drawInts(c.lo, c.hi), c.values);
    }
}

TEST(EngineRandom, IntRangeAtTheLimitsDoesNotOverflow) {
    Random::Seed(7);
    // The width of this range, 2^32 - 1, does not fit in an int, so computing hi - lo in int would
    // overflow.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(lo, hi);
        EXPECT_LT(v, hi);
        int r = Random::Range(hi, lo);
        EXPECT_GT(r, lo);
    }
}

TEST(EngineRandom, FloatRangeStaysWithinBothEnds) {
    Random::Seed(99);
    struct Case {
        float lo, hi;
    };
    const Case cases[] = {{0, 1}, {0.1f, 0.7f}, {0.7f, 1.9f}, {-0.9f, -0.2f}, {-1.3f, 2.9f}, {5, 1}, {2, 2}, {100.3f, 200.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.lo << ", " << c.hi << ")");
        // Sorted for the checks, because the case (5, 1) passes its bounds in reverse.
        float lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        // Start at the opposite ends, so the first draw replaces both.
        float least = hi, most = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the whole range.
        EXPECT_LE(least, lo + (hi - lo) * 0.01f);
        // With an even spread, about 200 of the 20000 draws fall in the outermost hundredth at
        // either end.
        EXPECT_GE(most, hi - (hi - lo) * 0.01f);
    }
}

// Seeds found by search whose first draw is the very top or bottom of the range.
constexpr uint64_t kTopSeed = 74288162;
constexpr uint64_t kBottomSeed = 19211250;

TEST(EngineRandom, FloatRangeHitsBothEndsExactly) {
    Random::Seed(kTopSeed);
    // Checks the premise first. Both seeds depend on the generator and on how it turns bits into a
    // float, so a change to either means searching for new ones.
    ASSERT_EQ(Random::value(), 1.0f);
    Random::Seed(kBottomSeed);
    ASSERT_EQ(Random::value(), 0.0f);

    struct Case {
        float lo, hi;
    };
    // Bounds where lo + (hi - lo) rounds away from hi.
    for (Case c : {Case{0.7f, 1.9f}, Case{-0.9f, -0.2f}, Case{-1.3f, 2.9f}, Case{0, 1}, Case{5, 1}}) {
        SCOPED_TRACE(::testing::Message() << "(" << c.lo << ", " << c.hi << ")");
        // Seeded again before each call, since only the first draw after seeding is the extreme
        // one.
        Random::Seed(kTopSeed);
        // Exact equality is intended. For the reversed case (5, 1) the top draw gives 1 and the
        // bottom draw gives 5.
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.hi);
        Random::Seed(kBottomSeed);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
    }
}

TEST(EngineRandom, SameSeedSameSequence) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Mixes the three kinds of draw to show that they all restart from the one seed.
            // Integers below 1000 convert to float without loss.
            out.push_back(float(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::value());
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(draw(0), draw(0));
}

TEST(EngineRandom, ValueCoversTheUnitInterval) {
    Random::Seed(3);
    int low = 0, high = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
        if (v < 0.5f) ++low;
        else ++high;
    }
    // For a fair split the standard deviation is sqrt(10000 * 0.25) = 50, so the tolerance is six
    // of them.
    EXPECT_NEAR(low, 5000, 300);
}

}  // namespace
