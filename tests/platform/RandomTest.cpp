/*
 * Checks the ranges, repeatability and rotations of the seeded generator; the seeds are fixed, so
 * a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace engine {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBothEnds) {
    Random r(7);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 5;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // With no integer to draw, the first argument comes back: (4, 4) gives 4 and the reversed (5,
    // 2) gives 5.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RandomRotationsAreUnitAndSpread) {
    Random r(3);
    Vec3 mean{};
    for (int i = 0; i < 4000; ++i) {
        Quat q = r.Rotation();
        float len = std::sqrt(q.Dot(q));
        ASSERT_NEAR(len, 1.0f, 1e-4f);
        // Turns one fixed axis by each rotation. Evenly spread directions cancel out, so a long
        // mean reveals a bias.
        mean += q * Vec3{0, 0, 1};
    }
    EXPECT_LT((mean / 4000).Length(), 0.05f) << "directions cover the sphere evenly";
}

}  // namespace
}  // namespace engine
