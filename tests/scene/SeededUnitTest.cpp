// The seeded numbers clones draw, against values worked out independently.
#include <gtest/gtest.h>

#include "scene/SeededUnit.h"

namespace {

TEST(SeededUnit, VariationNumbersOfKnownSeedsAndSlots) {
    EXPECT_NEAR(qf::seededUnit(1, 0, qf::variationSeedOffset), 0.01912636, 1e-8);
    EXPECT_NEAR(qf::seededUnit(1, 1, qf::variationSeedOffset), 0.80891453, 1e-8);
    EXPECT_NEAR(qf::seededUnit(7, 3, qf::variationSeedOffset), 0.92212279, 1e-8);
}

TEST(SeededUnit, WithoutExtraOffsetSeedOneSlotZeroStartsFromTwo) {
    // (2 * 16807^3) mod 2147483647, over the modulus.
    EXPECT_DOUBLE_EQ(qf::seededUnit(1, 0), 1097816499.0 / 2147483647.0);
}

TEST(SeededUnit, SeedIsRoundedDownAndNegativeSeedsWrapIntoRange) {
    EXPECT_EQ(qf::seededUnit(1.9f, 4), qf::seededUnit(1, 4));
    EXPECT_EQ(qf::seededUnit(-0.5f, 4), qf::seededUnit(-1, 4));
    // -5 wraps to 2147483646 - 5; worked out independently.
    EXPECT_NEAR(qf::seededUnit(-5, 0, qf::variationSeedOffset), 0.72988911, 1e-8);
    // 2^31 (exact in single precision) wraps to 2.
    EXPECT_EQ(qf::seededUnit(2147483648.0f, 0), qf::seededUnit(2, 0));
}

TEST(SeededUnit, StaysInUnitRangeForExtremeSlots) {
    for (int slot : {0, 1, 20000, 2147483647}) {
        const double u = qf::seededUnit(3, slot, qf::variationSeedOffset);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

}  // namespace
