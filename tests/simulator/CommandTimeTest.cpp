// SECONDS on qfsim's command line: the forms it reads, and the host's times of a range.
#include <gtest/gtest.h>

#include "CommandTime.h"

namespace {

using sim::CommandTime;
using sim::frameClock;
using sim::parseCommandTime;

TEST(CommandTime, ReadsDecimalsToTheThousandthAndFractionsExactly) {
    struct Case {
        const wchar_t* text;
        uint64_t value, scale;
    };
    // Decimals are read to the thousandth with halves rounded up, then reduced: 1.5 is 1500/1000 =
    // 3/2, 0.0416667 rounds to 42/1000 = 21/500, and 0.00049 rounds to 0. Fractions are reduced as
    // well, with zero written 0/1. Values may reach 2147483647 and scales 4294967295.
    const Case cases[] = {
        {L"0", 0, 1},          {L"2", 2, 1},           {L"1.5", 3, 2},        {L".25", 1, 4},
        {L"3.", 3, 1},         {L"0.0416667", 21, 500}, {L"0.0005", 1, 1000},  {L"0.00049", 0, 1},
        {L"1/24", 1, 24},      {L"2/48", 1, 24},       {L"0/7", 0, 1},        {L"0010/0004", 5, 2},
        {L"2147483647/4294967295", 2147483647, 4294967295}, {L"2147483.647", 2147483647, 1000},
    };
    for (const Case& c : cases) {
        const auto time = parseCommandTime(c.text);
        // ASSERT stops this case before dereferencing an empty result.
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(time->value, c.value) << c.text;
        EXPECT_EQ(time->scale, c.scale) << c.text;
    }
}

TEST(CommandTime, RefusesAnythingElse) {
    for (const wchar_t* text :
         {L"", L".", L"abc", L"1/24x", L"1x", L" 1", L"1 ", L"-1", L"+1", L"-1/24", L"1/-24", L"1/0", L"1/", L"/24",
          L"1//24", L"1/2/3", L"1.5/24", L"1e3", L"inf", L"nan", L"0x10", L"1.2.3", L"1,5",
          L"2147483648/1", L"1/4294967296", L"2147483.648", L"99999999999999999999999999"}) {
        // Signs, spaces, exponents, hex, commas, repeated separators, a zero denominator and
        // values past those limits are all refused.
        EXPECT_FALSE(parseCommandTime(text)) << testing::PrintToString(std::wstring(text));
    }
}

TEST(CommandTime, OneInstantGetsOneHostTimeHoweverItWasNamed) {
    struct Case {
        const wchar_t* rangeStart;
        int frame;
        const wchar_t* alone;
        long framesPerSecond;
        A_long value;
        A_u_long scale;
    };
    const Case cases[] = {
        {L"0", 1, L"1/24", 24, 1000, 24000},
        {L"0.5", 3, L"5/8", 24, 15000, 24000},
        {L"1/48", 1, L"1/16", 24, 1500, 24000},
        {L"1/7", 2, L"19/84", 24, 38000, 168000},  // a seventh isn't a whole number of 24000ths
        {L"0", 7, L"0.28", 25, 7000, 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.rangeStart) + L" and " + c.alone));
        // Asking for frame + 1 frames makes the checked frame the last one of the range.
        const auto range = frameClock(*parseCommandTime(c.rangeStart), c.framesPerSecond, c.frame + 1);
        const auto alone = frameClock(*parseCommandTime(c.alone), c.framesPerSecond, 1);
        ASSERT_TRUE(range && alone);
        // The same instant must come out identical whether built as start plus frames or named
        // alone. For example, 0.5 + 3/24 = 5/8 = 15000/24000, and 1/7 + 2/24 = 38/168 is held as
        // 38000/168000.
        EXPECT_EQ(range->at(c.frame).value, c.value);
        EXPECT_EQ(range->at(c.frame).scale, c.scale);
        EXPECT_EQ(alone->at(0).value, c.value);
        EXPECT_EQ(alone->at(0).scale, c.scale);
    }
}

TEST(CommandTime, RangesWhoseTimesTheHostCantHoldAreRefused) {
    const CommandTime nearTheEnd{214740, 1};
    // 84 frames end at index 83: 214740 s + 8.3 s = 2147483000 / 10000, which fits an A_long. An
    // 85th frame reaches 2147484000, past 2147483647.
    EXPECT_TRUE(frameClock(nearTheEnd, 10, 84));  // its last frame at 2147483000 / 10000
    EXPECT_FALSE(frameClock(nearTheEnd, 10, 85));
    // A scale that large cannot be combined with 24 frames per second within the host's scale.
    EXPECT_FALSE(frameClock({1, 4294967291}, 24, 1)) << "a scale past 2^32 - 1";
    // A frame rate of 0 gives no range.
    EXPECT_FALSE(frameClock({0, 1}, 0, 1)) << "no frame rate";
}

}  // namespace
