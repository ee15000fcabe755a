// Host times as cache keys, and times made from a stream's seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/TimeKeys.h"

namespace {

using qf::timeFromSeconds;

TEST(TimeKeys, MicrosecondKeysRoundHalvesAwayFromZeroOrTruncate) {
    // Keys are time value / scale in microseconds: 1/3 s is 333333.33 and 2/3 s is 666666.67.
    EXPECT_EQ(qf::roundedMicroseconds({1, 3}), 333333);
    EXPECT_EQ(qf::roundedMicroseconds({2, 3}), 666667);
    EXPECT_EQ(qf::roundedMicroseconds({-1, 2000000}), -1) << "-0.5 us rounds away from zero";
    EXPECT_EQ(qf::truncatedMicroseconds({2, 3}), 666666);
    // Truncation drops the fraction toward zero on both sides of zero.
    EXPECT_EQ(qf::truncatedMicroseconds({-2, 3}), -666666);
}

TEST(TimeKeys, AScaleOfZeroSaturatesInsteadOfOverflowing) {
    // Scale 0 would divide by zero. The key takes the int64 limit matching the value's sign.
    EXPECT_EQ(qf::roundedMicroseconds({5, 0}), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(qf::roundedMicroseconds({-5, 0}), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(qf::roundedMicroseconds({0, 0}), 0) << "0/0 is not a number";
    EXPECT_EQ(qf::truncatedMicroseconds({5, 0}), std::numeric_limits<int64_t>::max());
}

TEST(TimeKeys, RemapSecondsBecomeMicrosecondsWhileTheyFitThenCoarserScalesThenSaturate) {
    struct Case {
        double seconds;
        A_long value;
        A_u_long scale;
    };
    const Case cases[] = {
        {1.5, 1500000, 1000000},
        {-2.25, -2250000, 1000000},
        {1.0000009, 1000000, 1000000},       // truncated toward zero
        {2147.483647, 2147483647, 1000000},  // the last that fits
        {2200.5, 2200500, 1000},             // about 36 minutes: milliseconds
        {-2200.5, -2200500, 1000},
        {2e6, 2000000000, 1000},
        {3e6, 3000000, 1},                          // past the milliseconds too: seconds
        {1e10, std::numeric_limits<A_long>::max(), 1},  // past everything: saturated
        {std::numeric_limits<double>::infinity(), std::numeric_limits<A_long>::max(), 1},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<A_long>::min(), 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1000000},
    };
    for (const Case& c : cases) {
        // Microseconds fit an A_long up to 2147.483647 s, and milliseconds up to about 2147483.647
        // s. Past that, whole seconds are used, and beyond the A_long range the value saturates.
        // NaN gives 0 at microsecond scale.
        const A_Time t = timeFromSeconds(c.seconds);
        EXPECT_EQ(t.value, c.value) << c.seconds;
        EXPECT_EQ(t.scale, c.scale) << c.seconds;
    }
}

}  // namespace
