// Each zone shape across its size, the shaping of its value, and how zones combine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/ZoneValue.h"

namespace {

using qf::Vec3;
using qf::ZoneBlend;
using qf::ZoneSettings;
using qf::ZoneShape;

// A zone 100 units wide on every axis whose value is the bare shape value.
ZoneSettings plainZone(ZoneShape shape) {
    // Smoothing is switched off so that the expected values are the unshaped shape values. All
    // other settings keep their defaults.
    ZoneSettings zone;
    zone.shape = shape;
    zone.size = {100, 100, 100};
    zone.smooth = false;
    return zone;
}

struct ShapeCase {
    Vec3 point;
    float expected;
};

void expectValues(const ZoneSettings& zone, std::initializer_list<ShapeCase> cases) {
    for (const ShapeCase& c : cases) {
        // Each failure prints its point, because several points share one test.
        EXPECT_NEAR(qf::zoneValue(zone, c.point), c.expected, 1e-5f)
            << "at (" << c.point[0] << ", " << c.point[1] << ", " << c.point[2] << ")";
    }
}

TEST(ZoneValue, LinearRisesAcrossTheZonesWidthAlongX) {
    // Linear is x / size + 0.5, clamped to the range 0 to 1, and y and z play no part: x = 25
    // gives 0.75.
    expectValues(plainZone(ZoneShape::linear), {
                                                   {{-75, 0, 0}, 0},
                                                   {{-50, 0, 0}, 0},
                                                   {{0, 80, -80}, 0.5f},
                                                   {{25, 0, 0}, 0.75f},
                                                   {{50, 0, 0}, 1},
                                                   {{75, 0, 0}, 1},
                                               });
}

TEST(ZoneValue, RadialSweepRisesWithTheAngleFromItsRotation) {
    ZoneSettings zone = plainZone(ZoneShape::radialSweep);
    // The angle is measured counter-clockwise from +x over a 360 degree sweep, so +y at 90 degrees
    // gives 0.25.
    expectValues(zone, {
                           {{10, 0, 0}, 0},
                           {{0, 10, 0}, 0.25f},
                           {{-10, 0, 0}, 0.5f},
                           {{0, -10, 0}, 0.75f},
                       });
    zone.rotation = 90;
    // Rotated by 90, +y is the start. A point just right of +y is just short of a full turn, which
    // within the tolerance is 1.
    expectValues(zone, {{{0, 10, 0}, 0}, {{0, -10, 0}, 0.5f}, {{0.0001f, 10, 0}, 1}});
    zone.rotation = 0;
    zone.sweep = 180;
    // With a 180 degree sweep, 90 degrees gives 0.5, and 270 degrees gives 1.5, which is clamped
    // to 1.
    expectValues(zone, {{{0, 10, 0}, 0.5f}, {{0, -10, 0}, 1}});
}

TEST(ZoneValue, RadialSweepRotationOfManyTurnsActsAsItsRemainder) {
    ZoneSettings turned = plainZone(ZoneShape::radialSweep);
    ZoneSettings remainder = turned;
    // Rotations reduce to a remainder in the range 0 to 360: -600 + 720 = 120.
    const struct { float rotation, remainder; } cases[] = {{600, 240}, {-600, 120}, {3 * 360 + 45, 45}};
    for (const auto& c : cases) {
        turned.rotation = c.rotation;
        remainder.rotation = c.remainder;
        // The sample points sit on the unit circle, spread around both sides of the x axis.
        for (float degrees : {-170.0f, -150.0f, -90.0f, 0.0f, 30.0f, 179.0f}) {
            const float a = degrees * 3.1415927f / 180.0f;
            const Vec3 point{std::cos(a), std::sin(a), 0};
            EXPECT_NEAR(qf::zoneValue(turned, point), qf::zoneValue(remainder, point), 1e-5f)
                << c.rotation << " at " << degrees;
        }
    }
}

TEST(ZoneValue, BoxFallsToItsFacesOnEveryAxis) {
    // Box is 1 minus the largest per-axis ratio of |coordinate| to half the size. At (10, 0, 40)
    // the ratios are 0.2 and 0.8, giving 0.2. Past a face the value is 0.
    expectValues(plainZone(ZoneShape::box), {
                                                {{0, 0, 0}, 1},
                                                {{25, 0, 0}, 0.5f},
                                                {{0, -25, 10}, 0.5f},
                                                {{10, 0, 40}, 0.2f},
                                                {{0, 0, 50}, 0},
                                                {{0, 60, 0}, 0},
                                            });
}

TEST(ZoneValue, SphereFallsToItsSurface) {
    // Sphere is 1 minus the distance over half the size: (15, 20, 0) is 25 away, giving 0.5, and
    // at 50 away it reaches 0.
    expectValues(plainZone(ZoneShape::spherical), {
                                                      {{0, 0, 0}, 1},
                                                      {{25, 0, 0}, 0.5f},
                                                      {{0, 0, -25}, 0.5f},
                                                      {{15, 20, 0}, 0.5f},
                                                      {{30, 40, 0}, 0},
                                                      {{40, 40, 40}, 0},
                                                  });
}

TEST(ZoneValue, SizeIsTakenWithoutSignAndNeverZero) {
    ZoneSettings zone = plainZone(ZoneShape::linear);
    zone.size = {-100, 0, 0};
    // A size of -100 acts as 100.
    EXPECT_NEAR(qf::zoneValue(zone, {25, 0, 0}), 0.75f, 1e-6f);
    zone.size = {0, 0, 0};
    // A zero size still gives 0.5 at the centre, but any offset at all saturates to 1.
    EXPECT_EQ(qf::zoneValue(zone, {0, 0, 0}), 0.5f);
    EXPECT_EQ(qf::zoneValue(zone, {1, 0, 0}), 1);
}

TEST(ZoneValue, FalloffThenSmoothingThenInversionThenStrength) {
    ZoneSettings zone = plainZone(ZoneShape::linear);
    const Vec3 half{0, 0, 0};  // shape value 0.5
    zone.falloff = 200;
    // The falloff exponent is falloff / 100, so 200 squares the value: 0.5 gives 0.25.
    EXPECT_NEAR(qf::zoneValue(zone, half), 0.25f, 1e-6f);
    zone.smooth = true;
    // Smoothstep of 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(qf::zoneValue(zone, half), 0.15625f, 1e-6f);
    zone.smooth = false;
    zone.invert = true;  // after the falloff: 1 - 0.25, not 0.5 squared
    EXPECT_NEAR(qf::zoneValue(zone, half), 0.75f, 1e-6f);
    zone.strength = 50;
    // Strength is applied last as strength / 100, with no clamp: 0.75 * 0.5 = 0.375, 0.75 * 3 =
    // 2.25 and 0.75 * -1 = -0.75.
    EXPECT_NEAR(qf::zoneValue(zone, half), 0.375f, 1e-6f);
    zone.strength = 300;  // strength may carry the value past 1
    EXPECT_NEAR(qf::zoneValue(zone, half), 2.25f, 1e-5f);
    zone.strength = -100;
    EXPECT_NEAR(qf::zoneValue(zone, half), -0.75f, 1e-6f);
}

TEST(ZoneValue, FalloffHasAFloor) {
    ZoneSettings zone = plainZone(ZoneShape::linear);
    zone.falloff = -50;  // the exponent is held at 0.0001
    // With the exponent floored, 0.5 comes out just under 1.
    EXPECT_NEAR(qf::zoneValue(zone, {0, 0, 0}), std::pow(0.5f, 0.0001f), 1e-7f);
    // 0 raised to the floored exponent stays 0 outside the zone.
    EXPECT_EQ(qf::zoneValue(zone, {-60, 0, 0}), 0);
}

TEST(ZoneValue, SmoothingKeepsTheMiddleAndTheEnds) {
    ZoneSettings zone = plainZone(ZoneShape::linear);
    zone.size = {500, 500, 500};
    zone.smooth = true;
    // Smoothstep maps 0, 0.5 and 1 to themselves exactly, so equality is checked rather than
    // nearness.
    EXPECT_EQ(qf::zoneValue(zone, {0, 0, 0}), 0.5f);
    EXPECT_EQ(qf::zoneValue(zone, {250, 0, 0}), 1);
    EXPECT_EQ(qf::zoneValue(zone, {-250, 0, 0}), 0);
}

TEST(ZoneValue, PointThatIsNotANumberCountsAsOutside) {
    ZoneSettings zone = plainZone(ZoneShape::spherical);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN point takes shape value 0 rather than spreading NaN.
    EXPECT_EQ(qf::zoneValue(zone, {nan, 0, 0}), 0);
    zone.invert = true;
    // Inversion is applied after the NaN point becomes 0, which turns it into 1.
    EXPECT_EQ(qf::zoneValue(zone, {nan, 0, 0}), 1);
}

// Joins two zone values in order and reads the combined weight.
float combined(float first, ZoneBlend firstBlend, float second, ZoneBlend secondBlend) {
    qf::ZoneWeight weight;
    weight.join(first, firstBlend);
    weight.join(second, secondBlend);
    return weight.weight();
}

TEST(ZoneWeight, SecondZonesBlendJoinsItToTheFirst) {
    for (ZoneBlend firstBlend : {ZoneBlend::add, ZoneBlend::multiply, ZoneBlend::maximum}) {
        // The first zone's blend is ignored. Only the second blend decides: 0.6 + 0.7 = 1.3, then
        // clamped.
        EXPECT_EQ(combined(0.6f, firstBlend, 0.7f, ZoneBlend::add), 1);  // 1.3, clamped
        EXPECT_NEAR(combined(0.6f, firstBlend, 0.7f, ZoneBlend::multiply), 0.42f, 1e-6f);
        EXPECT_EQ(combined(0.6f, firstBlend, 0.7f, ZoneBlend::maximum), 0.7f);
    }
}

TEST(ZoneWeight, FirstZoneSetsTheValueWhateverItsBlend) {
    for (ZoneBlend blend : {ZoneBlend::add, ZoneBlend::multiply, ZoneBlend::maximum}) {
        qf::ZoneWeight weight;
        weight.join(0.6f, blend);
        EXPECT_EQ(weight.weight(), 0.6f);
    }
}

TEST(ZoneWeight, NoZoneWeighsOneAndTheWeightIsClamped) {
    // A weight with no zones joined reads as 1.
    EXPECT_EQ(qf::ZoneWeight{}.weight(), 1);
    qf::ZoneWeight negative;
    negative.join(-0.3f, ZoneBlend::add);
    // The weight is clamped to the range 0 to 1 when read, so -0.3 reads 0.
    EXPECT_EQ(negative.weight(), 0);
    EXPECT_EQ(combined(0.2f, ZoneBlend::add, 2.5f, ZoneBlend::maximum), 1);
    // 0.9 + (-0.5) = 0.4: a negative zone value can lower the sum.
    EXPECT_NEAR(combined(0.9f, ZoneBlend::add, -0.5f, ZoneBlend::add), 0.4f, 1e-6f);
}

}  // namespace
