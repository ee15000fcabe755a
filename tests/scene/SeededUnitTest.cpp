// The seeded numbers clones draw, against values worked out independently.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/SeededUnit.h"

namespace {

TEST(SeededUnit, VariationNumbersOfKnownSeedsAndSlots) {
    // Reference values worked out separately, compared to eight decimal places.
    EXPECT_NEAR(qf::seededUnit(1, 0, qf::variationSeedOffset), 0.01912636, 1e-8);
    EXPECT_NEAR(qf::seededUnit(1, 1, qf::variationSeedOffset), 0.80891453, 1e-8);
    EXPECT_NEAR(qf::seededUnit(7, 3, qf::variationSeedOffset), 0.92212279, 1e-8);
}

TEST(SeededUnit, WithoutExtraOffsetSeedOneSlotZeroStartsFromTwo) {
    // (2 * 16807^3) mod 2147483647, over the modulus.
    EXPECT_DOUBLE_EQ(qf::seededUnit(1, 0), 1097816499.0 / 2147483647.0);
}

TEST(SeededUnit, SeedIsRoundedDownAndNegativeSeedsWrapIntoRange) {
    // Flooring makes 1.9 behave as 1 and -0.5 as -1.
    EXPECT_EQ(qf::seededUnit(1.9f, 4), qf::seededUnit(1, 4));
    EXPECT_EQ(qf::seededUnit(-0.5f, 4), qf::seededUnit(-1, 4));
    // -5 wraps to 2147483646 - 5; worked out independently.
    EXPECT_NEAR(qf::seededUnit(-5, 0, qf::variationSeedOffset), 0.72988911, 1e-8);
    // 2^31 (exact in single precision) wraps to 2.
    EXPECT_EQ(qf::seededUnit(2147483648.0f, 0), qf::seededUnit(2, 0));
}

TEST(SeededUnit, StaysInUnitRangeForExtremeSlots) {
    for (int slot : {0, 1, 20000, 2147483647}) {
        // Slot INT_MAX times the slot stride must still give a value in the range 0 to 1 (1
        // excluded).
        const double u = qf::seededUnit(3, slot, qf::variationSeedOffset);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

// The steps as remainders in double precision, one fmod each.
double steppedByFmod(float seed, int slot, double extraOffset) {
    // Each product of a state below the modulus and 16807 stays below 2^53, so every fmod step
    // here is exact in double precision.
    constexpr double modulus = 2147483647;
    double state = std::fmod(std::floor(seed), modulus - 1);
    // fmod keeps the sign of a negative seed. Adding modulus - 1 and reducing again brings the
    // state into 0 to modulus - 2.
    state = std::fmod(state + (modulus - 1), modulus - 1);
    double x = std::fmod(state + 1 + slot * qf::slotSeedStride + extraOffset, modulus);
    for (int step = 0; step < 3; ++step) x = std::fmod(x * 16807, modulus);
    return x / modulus;
}

TEST(SeededUnit, GivesExactlyTheRemaindersOfDoublePrecisionSteps) {
    const struct {
        float seed;
        int slot;
        double offset;
    } cases[] = {{1, 0, qf::variationSeedOffset}, {-5, 7, qf::variationSeedOffset}, {3.5e9f, 20000, 0},
                 {2147483646.0f, 2147483647, qf::variationSeedOffset}, {-2147483648.0f, -3, 0},
                 {12, 5, 0.25}, {-9, -1, -2147483647.0}, {1e30f, 123456, 1e15}};
    for (const auto& c : cases) {
        // The cases reach huge and negative seeds, negative slots, slot INT_MAX, and fractional,
        // negative and 1e15 offsets. EXPECT_EQ demands identical doubles, not near ones.
        EXPECT_EQ(qf::seededUnit(c.seed, c.slot, c.offset), steppedByFmod(c.seed, c.slot, c.offset))
            << c.seed << " " << c.slot << " " << c.offset;
    }
}

}  // namespace
