// Building the effects' parameter lists: the expansion of the one point, and which list a
// kind gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "effects/ParamTables.h"

namespace {

using qf::ParamDescriptor;
using qf::ParamType;

// The expected lines below show such a descriptor as default 0, minimum 0, maximum 100, slider
// maximum 100, neither hidden nor collapsed.
ParamDescriptor make(const char* name, ParamType type) {
    return {name, type, 0, 0, 100, 100, 0, 0, "", 0, 0, 0};
}

TEST(ExpandPositionParamsTest, ThePointBecomesAHiddenLegacyPointAndAGroupOfItsThreeDefaults) {
    ParamDescriptor point = make("Position", ParamType::Point3D);
    // defaultValue serves as the X default, which shows up as 11 on the "Position X" line.
    point.defaultValue = 11;
    point.yDefault = -22;
    point.zDefault = 33;
    const std::vector<ParamDescriptor> base = {make("", ParamType::CustomStrip), point,
                                               make("After", ParamType::Checkbox)};
    // Expected result: the point keeps id 2 as a hidden "Legacy Position". It is followed by a
    // group 2001 and X, Y, Z sliders 2002–2004 with range ±100000 and slider maximum 1000, then a
    // group end at 2005. Later parameters keep their ids, and a "Coordinate Version" with id 2090
    // is appended last. The strip gets id 1 and the checkbox id 3.
    const std::vector<ParamDescriptor> list = qf::expandPositionParams(base);

    std::vector<std::string> lines;
    for (const ParamDescriptor& d : list) {
        lines.push_back(std::to_string(d.id) + " " + d.name + " " +
                        std::to_string(static_cast<int>(d.type)) + " " +
                        std::to_string(d.defaultValue) + " " + std::to_string(d.minimum) + " " +
                        std::to_string(d.maximum) + " " + std::to_string(d.sliderMaximum) + " h" +
                        std::to_string(d.hidden) + " c" + std::to_string(d.startCollapsed));
    }
    EXPECT_THAT(lines, ::testing::ElementsAre(
        "1  0 0.000000 0.000000 100.000000 100.000000 h0 c0",
        "2 Legacy Position 6 11.000000 0.000000 100.000000 100.000000 h1 c0",
        "2001 Position 2 0.000000 0.000000 100.000000 100.000000 h0 c0",
        "2002 Position X 4 11.000000 -100000.000000 100000.000000 1000.000000 h0 c0",
        "2003 Position Y 4 -22.000000 -100000.000000 100000.000000 1000.000000 h0 c0",
        "2004 Position Z 4 33.000000 -100000.000000 100000.000000 1000.000000 h0 c0",
        "2005  3 0.000000 0.000000 100.000000 100.000000 h0 c0",
        "3 After 7 0.000000 0.000000 100.000000 100.000000 h0 c0",
        "2090 Coordinate Version 10 0.000000 0.000000 100.000000 100.000000 h0 c0"));
    // The legacy point keeps its Y and Z defaults, which the text lines don't show.
    EXPECT_DOUBLE_EQ(list[1].yDefault, -22);
    EXPECT_DOUBLE_EQ(list[1].zDefault, 33);
}

TEST(ParamDescriptorsTest, AnyOtherKindGivesTheZonesList) {
    // The reference returned must be the very same object as the Field list, since the addresses
    // are compared.
    const std::vector<ParamDescriptor>& list = qf::paramDescriptors(static_cast<qf::EffectKind>(5));
    EXPECT_EQ(&list, &qf::paramDescriptors(qf::EffectKind::Field));
    // The list has 36 entries, with "Shape" fourth.
    ASSERT_EQ(list.size(), 36u);
    EXPECT_STREQ(list[3].name, "Shape");
}

}  // namespace
