// Generator, modifier and zone settings read from the "QF " controls the companion script
// writes on their layers.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "scene/CloneColorControls.h"

namespace {

using qf::CloneLayout;
using qf::ControlMap;
using qf::ModifierKind;
using qf::ZoneBlend;
using qf::ZoneShape;

// Used to show that a control whose value is not a number reads as 0.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A one-component control keeps its value in the first of four slots, with the rest 0.
qf::ControlValue number(float value) { return {{value, 0, 0, 0}}; }
qf::ControlValue triple(float x, float y, float z) { return {{x, y, z, 0}}; }

// An empty ControlMap must give each setting its own default. For example, strength defaults to
// 100 while the modifier count defaults to 0, so no single fallback value serves every missing
// name.
TEST(CloneColorControls, AbsentControlsTakeTheirOwnDefaultsNotTheValueOfAnAbsentName) {
    qf::GeneratorSettings g;
    g.count = 1;
    g.capacity = 1;
    g.layout = CloneLayout::linear;
    g.centred = true;
    g.spacing = {120, 0, 0};
    g.grid = {5, 5, 5};
    g.angle = 360;
    g.startAngle = 0;
    g.radius = 300;
    g.modifierCount = 0;
    // The comparison needs operator== on each settings struct, so every field listed is checked at
    // once.
    EXPECT_EQ(qf::generatorSettingsFrom({}), g);

    qf::ModifierSettings m;
    m.enabled = true;
    m.kind = ModifierKind::transform;
    m.strength = 100;
    m.seed = 1;
    m.stepOffset = 0;
    m.color = {1, 1, 1};
    m.colorStrength = 0;
    m.zoneCount = 0;
    EXPECT_EQ(qf::modifierSettingsFrom({}), m);

    qf::ZoneSettings z;
    z.enabled = true;
    z.shape = ZoneShape::linear;
    z.size = {500, 500, 500};
    z.rotation = 0;
    z.sweep = 360;
    z.falloff = 100;
    z.smooth = true;
    z.invert = false;
    z.strength = 100;
    z.blend = ZoneBlend::add;
    EXPECT_EQ(qf::zoneSettingsFrom({}), z);
}

// Whole-number settings drop the fraction: Layout 4.9 reads as grid3D, Grid 3.7 as 3 and Effectors
// 3.9 as 3. Count keeps its 12.5 as a float.
TEST(CloneColorControls, EachSettingComesFromItsControl) {
    const ControlMap generator{
        {"QF Count", number(12.5f)},   {"QF Capacity", number(9)},           {"QF Layout", number(4.9f)},
        {"QF Center", number(0.5f)},   {"QF Spacing", triple(10, 20, 30)},  {"QF Grid", triple(3.7f, 2, -4)},
        {"QF Angle", number(180)},     {"QF Start Angle", number(-45)},     {"QF Radius", number(75)},
        {"QF Effectors", number(3.9f)}};
    const qf::GeneratorSettings g = qf::generatorSettingsFrom(generator);
    EXPECT_EQ(g.count, 12.5f);
    EXPECT_EQ(g.capacity, 9);
    EXPECT_EQ(g.layout, CloneLayout::grid3D);
    // By contrast, the modifier's and zone's "QF Enabled" below are on at 0.5 and off at 0.4.
    EXPECT_FALSE(g.centred) << "a switch is on only above 0.5";
    EXPECT_EQ(g.spacing, (qf::Vec3{10, 20, 30}));
    EXPECT_EQ(g.grid, (std::array<int, 3>{3, 2, -4}));
    EXPECT_EQ(g.angle, 180);
    EXPECT_EQ(g.startAngle, -45);
    EXPECT_EQ(g.radius, 75);
    EXPECT_EQ(g.modifierCount, 3);

    const ControlMap modifier{
        {"QF Enabled", number(0.5f)},   {"QF Effector Type", number(3)},   {"QF Strength", number(40)},
        {"QF Seed", number(7.5f)},      {"QF Step Offset", number(2)},     {"QF Color", {{0.25f, 0.5f, 0.75f, 1}}},
        {"QF Color Strength", number(60)}, {"QF Fields", number(5)}};
    const qf::ModifierSettings m = qf::modifierSettingsFrom(modifier);
    EXPECT_TRUE(m.enabled) << "\"QF Enabled\" 0.5 is on";
    // Effector type 3 maps to sequence.
    EXPECT_EQ(m.kind, ModifierKind::sequence);
    EXPECT_EQ(m.strength, 40);
    EXPECT_EQ(m.seed, 7.5f);
    EXPECT_EQ(m.stepOffset, 2);
    // Of the four colour components, only the first three are kept; the fourth, 1, is dropped.
    EXPECT_EQ(m.color, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(m.colorStrength, 60);
    EXPECT_EQ(m.zoneCount, 5);

    const ControlMap zone{
        {"QF Enabled", number(0.4f)}, {"QF Field Type", number(2)}, {"QF Size", triple(100, 200, 300)},
        {"QF Rotation", number(90)},  {"QF Sweep", number(270)},    {"QF Falloff", number(50)},
        {"QF Smooth", number(0)},     {"QF Invert", number(1)},     {"QF Strength", number(80)},
        {"QF Blend", number(3)}};
    const qf::ZoneSettings z = qf::zoneSettingsFrom(zone);
    EXPECT_FALSE(z.enabled) << "\"QF Enabled\" 0.4 is off";
    // Field type 2 is radialSweep, and blend 3 below is maximum.
    EXPECT_EQ(z.shape, ZoneShape::radialSweep);
    EXPECT_EQ(z.size, (qf::Vec3{100, 200, 300}));
    EXPECT_EQ(z.rotation, 90);
    EXPECT_EQ(z.sweep, 270);
    EXPECT_EQ(z.falloff, 50);
    EXPECT_FALSE(z.smooth);
    EXPECT_TRUE(z.invert);
    EXPECT_EQ(z.strength, 80);
    EXPECT_EQ(z.blend, ZoneBlend::maximum);
}

// Each not-a-number component reads as 0 on its own. Grid values of ±1e10 clamp to INT_MAX and
// INT_MIN. Counts are held to 0 to 32: 40 and 1e30 read as 32, and -3 and NaN read as 0.
TEST(CloneColorControls, ValuesThatAreNotNumbersReadAsZeroAndCountsSaturate) {
    const qf::GeneratorSettings g = qf::generatorSettingsFrom(
        {{"QF Count", number(nan)}, {"QF Spacing", triple(nan, 5, nan)}, {"QF Grid", triple(1e10f, -1e10f, nan)},
         {"QF Radius", number(nan)}, {"QF Effectors", number(40)}});
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.spacing, (qf::Vec3{0, 5, 0}));
    EXPECT_EQ(g.grid, (std::array<int, 3>{INT_MAX, INT_MIN, 0}));
    EXPECT_EQ(g.radius, 0);
    EXPECT_EQ(g.modifierCount, 32) << "at most 32 modifiers";
    for (const float effectors : {-3.0f, nan}) {
        EXPECT_EQ(qf::generatorSettingsFrom({{"QF Effectors", number(effectors)}}).modifierCount, 0) << effectors;
    }

    const qf::ModifierSettings m = qf::modifierSettingsFrom(
        {{"QF Enabled", number(nan)}, {"QF Strength", number(nan)}, {"QF Color", {{nan, 1, nan, 1}}},
         {"QF Seed", number(nan)}, {"QF Fields", number(1e30f)}});
    // Enabled as NaN reads as 0, which is off.
    EXPECT_FALSE(m.enabled);
    EXPECT_EQ(m.strength, 0);
    EXPECT_EQ(m.color, (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(m.seed, 0);
    EXPECT_EQ(m.zoneCount, 32) << "at most 32 zones";

    const qf::ZoneSettings z = qf::zoneSettingsFrom(
        {{"QF Size", triple(nan, nan, 1)}, {"QF Falloff", number(nan)}, {"QF Field Type", number(nan)}});
    EXPECT_EQ(z.size, (qf::Vec3{0, 0, 1}));
    EXPECT_EQ(z.falloff, 0);
    // A NaN field type gives spherical, while an absent one gives the default, linear.
    EXPECT_EQ(z.shape, ZoneShape::spherical) << "a shape that is no choice of the popup is spherical";
}

}  // namespace
