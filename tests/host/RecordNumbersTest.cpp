// Numbers read from records and controls: lenient and saturating.
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "host/RecordNumbers.h"

namespace {

// The table pins the lenient reading: leading spaces and a sign are accepted, digits stop at the
// first other character (so "12abc" is 12 and "1.9" is 1), text without digits is 0, and values
// past the int32 range clamp to its ends instead of wrapping.
TEST(RecordNumbersTest, IntegersAreReadLenientlyAndClamp) {
    struct Case {
        std::string text;
        int32_t value;
    };
    const Case cases[] = {
        {"3", 3}, {"-4", -4}, {"+5", 5}, {"  7", 7}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"-", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999999", 2147483647},
        {"-99999999999999999999999", std::numeric_limits<int32_t>::min()}, {"1.9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qf::recordInt(c.text), c.value);
    }
}

// "2.5,7" is read only up to the comma. Overflow saturates to plus or minus FLT_MAX, not infinity.
// NaN and unreadable text give 0. truncatedInt rounds toward zero, so -2.9 is -2, and it clamps to
// the int32 range.
TEST(RecordNumbersTest, FloatsAndTruncationSaturateAndNaNIsZero) {
    EXPECT_EQ(qf::recordFloat("2.5,7"), 2.5f);
    EXPECT_EQ(qf::recordFloat("1e999"), FLT_MAX);
    EXPECT_EQ(qf::recordFloat("-1e999"), -FLT_MAX);
    EXPECT_EQ(qf::recordFloat("nan"), 0.0f);
    EXPECT_EQ(qf::recordFloat("x"), 0.0f);
    EXPECT_EQ(qf::saturatingFloat(1e300), FLT_MAX);
    EXPECT_EQ(qf::saturatingFloat(-INFINITY), -FLT_MAX);
    EXPECT_EQ(qf::truncatedInt(2.9), 2);
    EXPECT_EQ(qf::truncatedInt(-2.9), -2);
    EXPECT_EQ(qf::truncatedInt(std::nan("")), 0);
    EXPECT_EQ(qf::truncatedInt(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(qf::truncatedInt(-1e12), std::numeric_limits<int32_t>::min());
}

}  // namespace
