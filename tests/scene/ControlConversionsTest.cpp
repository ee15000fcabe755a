// Control values and record fields as the clone colour reads them: nothing that is not a
// number, nothing that wraps.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "scene/CloneColorSettings.h"
#include "scene/CloneRecordFields.h"
#include "scene/ControlConversions.h"

namespace {

// Special float values shared by the conversion and record field cases below.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float largest = std::numeric_limits<float>::max();

TEST(ControlConversions, NumbersReadNaNAsZeroAndSaturateInfinity) {
    EXPECT_EQ(qf::numberControl(2.5f), 2.5f);
    EXPECT_EQ(qf::numberControl(-7), -7);
    EXPECT_EQ(qf::numberControl(nan), 0);
    // Infinities clamp to the largest finite float, so later arithmetic stays finite.
    EXPECT_EQ(qf::numberControl(inf), largest);
    EXPECT_EQ(qf::numberControl(-inf), -largest);
}

TEST(ControlConversions, IntegersTruncateTowardZeroAndSaturate) {
    const struct {
        float value;
        int expected;
    } cases[] = {
        {2.9f, 2},      {-2.9f, -2},      {0.99f, 0},
        {nan, 0},       {1e30f, INT_MAX}, {-1e30f, INT_MIN},
        {inf, INT_MAX}, {-inf, INT_MIN},  {2147483648.0f, INT_MAX},  // 2^31, one past the range
    };
    // Each case's input is printed on failure, so one bad case doesn't hide the rest.
    for (const auto& c : cases) EXPECT_EQ(qf::integerControl(c.value), c.expected) << c.value;
}

TEST(ControlConversions, ListCountsStayWithinTheirLimit) {
    // The value is truncated, then clamped to the range 0 to the limit: 7.9 gives 7, 40 gives 32,
    // and negative or NaN values give 0.
    EXPECT_EQ(qf::limitedCountControl(7.9f, 32), 7);
    EXPECT_EQ(qf::limitedCountControl(40, 32), 32);
    EXPECT_EQ(qf::limitedCountControl(1e30f, 32), 32);
    EXPECT_EQ(qf::limitedCountControl(-3, 32), 0);
    EXPECT_EQ(qf::limitedCountControl(-1e30f, 32), 0);
    EXPECT_EQ(qf::limitedCountControl(nan, 32), 0);
}

TEST(ControlConversions, SwitchesAndEnabled) {
    // A switch is on only strictly above 0.5. Enabled is on from 0.5 upward. NaN leaves both off.
    EXPECT_FALSE(qf::switchControl(0.5f));
    EXPECT_TRUE(qf::switchControl(0.51f));
    EXPECT_FALSE(qf::switchControl(nan));
    EXPECT_FALSE(qf::enabledControl(0.4f));
    EXPECT_TRUE(qf::enabledControl(0.5f));
    EXPECT_TRUE(qf::enabledControl(1));
    EXPECT_FALSE(qf::enabledControl(nan));
}

TEST(ControlConversions, PopupValuesAndTheirFallbacks) {
    using qf::CloneLayout, qf::ModifierKind, qf::ZoneBlend, qf::ZoneShape;
    EXPECT_EQ(qf::cloneLayoutFromControl(1), CloneLayout::linear);
    // Popup values are truncated before matching, so 2.7 reads as 2 (radial) and 5.9 as 5 (base
    // positions). Anything outside 1 to 5, and NaN, falls back to none.
    EXPECT_EQ(qf::cloneLayoutFromControl(2.7f), CloneLayout::radial);
    EXPECT_EQ(qf::cloneLayoutFromControl(4), CloneLayout::grid3D);
    EXPECT_EQ(qf::cloneLayoutFromControl(5.9f), CloneLayout::basePositions);
    for (float other : {0.0f, 6.0f, -1.0f, nan}) EXPECT_EQ(qf::cloneLayoutFromControl(other), CloneLayout::none);

    EXPECT_EQ(qf::modifierKindFromControl(2), ModifierKind::variation);
    EXPECT_EQ(qf::modifierKindFromControl(3.5f), ModifierKind::sequence);
    // 1 is not a separate entry for modifiers: it shares the transform fallback with every
    // unmatched value.
    for (float other : {0.0f, 1.0f, 4.0f, nan}) EXPECT_EQ(qf::modifierKindFromControl(other), ModifierKind::transform);

    EXPECT_EQ(qf::zoneShapeFromControl(1), ZoneShape::linear);
    EXPECT_EQ(qf::zoneShapeFromControl(2), ZoneShape::radialSweep);
    EXPECT_EQ(qf::zoneShapeFromControl(3), ZoneShape::box);
    // Zone shapes have 1 to 3 listed, and everything else, including 4, becomes spherical.
    for (float other : {0.0f, 4.0f, 5.0f, -2.0f, nan}) EXPECT_EQ(qf::zoneShapeFromControl(other), ZoneShape::spherical);

    EXPECT_EQ(qf::zoneBlendFromControl(1.9f), ZoneBlend::add);
    EXPECT_EQ(qf::zoneBlendFromControl(2), ZoneBlend::multiply);
    // For blends, 1.9 truncates to add, and unmatched values become maximum.
    for (float other : {0.0f, 3.0f, 9.0f, nan}) EXPECT_EQ(qf::zoneBlendFromControl(other), ZoneBlend::maximum);
}

TEST(CloneRecordFields, SlotIsANonNegativeIntegerPrefix) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"3", 3},
        {"", 0},
        {"-4", 0},
        {"  12abc", 12},
        {"abc", 0},
        {"+7", 7},
        {"2.9", 2},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", 0},
    };
    // Leading spaces and a plus sign are accepted, and reading stops at the first non-digit.
    // Negative values give 0, and positive overflow saturates at INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(qf::slotFromText(c.text), c.expected) << c.text;
}

TEST(CloneRecordFields, BasePositionTakesUpToThreeCommaSeparatedNumbers) {
    const struct {
        const char* text;
        qf::Vec3 expected;
    } cases[] = {
        {"1,2,3", {1, 2, 3}},    {"1.5", {1.5f, 0, 0}},
        {"", {0, 0, 0}},         {"1,,3", {1, 0, 3}},
        {"1,2,3,4", {1, 2, 3}},  {"x,2", {0, 2, 0}},
        {" 4 , -5", {4, -5, 0}}, {"nan,1e999,-1e999", {0, largest, -largest}},
    };
    // Fields are split on commas and only the first three are used. A field that is empty or not a
    // number gives 0, NaN gives 0, and out-of-range exponents clamp to the largest finite float.
    for (const auto& c : cases) EXPECT_EQ(qf::basePositionFromText(c.text), c.expected) << c.text;
}

}  // namespace
