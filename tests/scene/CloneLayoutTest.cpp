// Where the layouts put clones in the generator's space.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/CloneLayout.h"

namespace {

using qf::CloneLayout;
using qf::GeneratorSettings;
using qf::Vec3;

// Capacity is set to 1000 so that count alone limits the layout unless a test lowers capacity;
// every other setting keeps its default.
GeneratorSettings generator(CloneLayout layout, float count) {
    GeneratorSettings g;
    g.layout = layout;
    g.count = count;
    g.capacity = 1000;
    return g;
}

// Only the slot is set, so base and chosenSource keep their defaults, and base positions play no
// part in the other layouts.
Vec3 at(const GeneratorSettings& g, int slot) {
    qf::ClonePlacement clone;
    clone.slot = slot;
    return qf::layoutPosition(g, clone);
}

// Radial positions come from trigonometry, so each axis is compared within a tolerance and a
// failure names its axis.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

// Count is floored after taking the smaller value: 5.7 gives 5, and capacity 3.2 gives 3. A
// negative or NaN bound gives 0. A bound of 1e30 saturates at INT_MAX rather than wrapping.
TEST(CloneLayout, CountIsTheSmallerOfCountAndCapacityRoundedDown) {
    GeneratorSettings g = generator(CloneLayout::linear, 5.7f);
    EXPECT_EQ(qf::layoutCount(g), 5);
    g.capacity = 3.2f;
    EXPECT_EQ(qf::layoutCount(g), 3);
    g.capacity = -4;
    EXPECT_EQ(qf::layoutCount(g), 0);
    g.capacity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(qf::layoutCount(g), 0);
    g.count = g.capacity = 1e30f;
    EXPECT_EQ(qf::layoutCount(g), INT_MAX);
}

TEST(CloneLayout, LinearIsCentredOnTheGeneratorUnlessCentringIsOff) {
    GeneratorSettings g = generator(CloneLayout::linear, 5);
    g.spacing = {120, 10, -2};
    // Centred offsets are (slot - (count - 1) / 2) * spacing. With 5 clones the middle is slot 2,
    // and slot 0 is -2 * (120, 10, -2).
    EXPECT_EQ(at(g, 0), (Vec3{-240, -20, 4}));
    EXPECT_EQ(at(g, 2), (Vec3{0, 0, 0}));
    EXPECT_EQ(at(g, 4), (Vec3{240, 20, -4}));
    g.count = 4;
    // With an even count the centre falls between clones: (0 - 1.5) * 120 = -180.
    EXPECT_EQ(at(g, 0), (Vec3{-180, -15, 3}));
    g.centred = false;
    // Uncentred, slot n sits at n * spacing, so slot 3 is 3 * 120 = 360.
    EXPECT_EQ(at(g, 0), (Vec3{0, 0, 0}));
    EXPECT_EQ(at(g, 3), (Vec3{360, 30, -6}));
}

TEST(CloneLayout, RadialFullCircleTakesCountStepsAndAnArcOneFewer) {
    GeneratorSettings g = generator(CloneLayout::radial, 4);
    g.radius = 300;
    // 360 degrees over 4 steps: the last clone stops a quarter turn short of the first.
    expectNear(at(g, 0), {300, 0, 0});
    // A full circle steps 360 / 4 = 90 degrees per slot, counter-clockwise from +x, so slot 1 sits
    // on +y at the radius.
    expectNear(at(g, 1), {0, 300, 0});
    expectNear(at(g, 3), {0, -300, 0});
    // 180 degrees over 3 steps: the last clone sits on the end angle.
    g.angle = 180;
    // The arc step is 180 / 3 = 60 degrees, so slot 1 is at (300 cos 60, 300 sin 60) = (150,
    // 259.81).
    expectNear(at(g, 1), {150, 259.8076f, 0});
    expectNear(at(g, 3), {-300, 0, 0});
    // Just under a full circle counts as an arc.
    g.angle = 359.98f;
    // Three steps of 119.9933 degrees put slot 3 at 359.98, which is -0.02 degrees. That gives y =
    // 300 sin(-0.02 degrees), about -0.1047.
    expectNear(at(g, 3), {299.99998f, -0.10472f, 0}, 0.01f);
    g.angle = -360;
    // A negative full circle runs clockwise, so slot 1 lands at -90 degrees.
    expectNear(at(g, 1), {0, -300, 0});
}

// With one clone the arc is not divided by count - 1 = 0. The whole 180 degrees is a single step,
// added to the 90 degree start, so slot 1 sits at 270 degrees.
TEST(CloneLayout, RadialStartsAtTheStartAngleAndASingleCloneTakesOneStep) {
    GeneratorSettings g = generator(CloneLayout::radial, 1);
    g.angle = 180;
    g.startAngle = 90;
    g.radius = 50;
    expectNear(at(g, 0), {0, 50, 0});
    expectNear(at(g, 1), {0, -50, 0});
}

TEST(CloneLayout, GridsAreCentredCellByCell) {
    GeneratorSettings g = generator(CloneLayout::grid2D, 100);
    g.grid = {3, 2, 7};
    g.spacing = {10, 20, 30};
    // Count 100 is cut to the 3 x 2 = 6 cells of the grid.
    EXPECT_EQ(qf::layoutCount(g), 6);
    EXPECT_EQ(at(g, 0), (Vec3{-10, -10, 0}));
    // Slot 4 is column 4 mod 3 = 1 and row 1. Centring subtracts (3 - 1) / 2 cells in x and (2 -
    // 1) / 2 cells in y, giving x = 0 and y = 0.5 * 20 = 10.
    EXPECT_EQ(at(g, 4), (Vec3{0, 10, 0}));
    EXPECT_EQ(at(g, 5), (Vec3{10, 10, 0}));
    // A slot past the cells starts a layer above; a 2-D grid has no z offset.
    EXPECT_EQ(at(g, 6), (Vec3{-10, -10, 30}));

    g.layout = CloneLayout::grid3D;
    g.grid = {2, 2, 2};
    g.spacing = {10, 10, 10};
    EXPECT_EQ(qf::layoutCount(g), 8);
    // Each axis of a 2 x 2 x 2 grid is centred by half a cell, so corners sit at plus or minus 5.
    EXPECT_EQ(at(g, 0), (Vec3{-5, -5, -5}));
    // Slot 6 is x index 0, y index (6 / 2) mod 2 = 1 and z index 6 / 4 = 1.
    EXPECT_EQ(at(g, 6), (Vec3{-5, 5, 5}));
    EXPECT_EQ(at(g, 7), (Vec3{5, 5, 5}));
    g.centred = false;
    EXPECT_EQ(at(g, 7), (Vec3{10, 10, 10}));
}

TEST(CloneLayout, GridCellsBelowOneCountAsOne) {
    GeneratorSettings g = generator(CloneLayout::grid3D, 100);
    g.grid = {0, -5, INT_MIN};
    g.spacing = {10, 10, 10};
    // Zero, negative and INT_MIN cell counts each become 1, so the grid holds a single cell.
    EXPECT_EQ(qf::layoutCount(g), 1);
    // With one cell per layer, slot 2 is layer 2, at z = 2 * 10. Centring a one-cell axis moves
    // nothing.
    EXPECT_EQ(at(g, 2), (Vec3{0, 0, 20}));
}

TEST(CloneLayout, GridsWhoseCellCountOverflowsSaturate) {
    GeneratorSettings g = generator(CloneLayout::grid3D, 10);
    g.spacing = {1, 1, 1};
    // 2^16 x 2^16 cells wrap to 0 in 32 bits.
    g.grid = {65536, 65536, 2};
    // The cell count saturates instead of wrapping to 0, so count 10 still limits the layout.
    EXPECT_EQ(qf::layoutCount(g), 10);
    g.centred = false;
    // Uncentred, slot 65537 is x = 65537 mod 65536 = 1 and y = 65537 / 65536 = 1, still in layer
    // 0.
    EXPECT_EQ(at(g, 65537), (Vec3{1, 1, 0}));
    // The largest grid overflows 64 bits as well.
    g.grid = {INT_MAX, INT_MAX, INT_MAX};
    g.count = g.capacity = 1e30f;
    EXPECT_EQ(qf::layoutCount(g), INT_MAX);
    // Slot INT_MAX fills exactly one row of INT_MAX cells, so x wraps to 0 and y becomes 1.
    // Centring is still off from above.
    EXPECT_EQ(at(g, INT_MAX), (Vec3{0, 1, 0}));
    // 2^21 x 2^21 x 2^22 cells wrap to 0 in 64 bits.
    g.grid = {1 << 21, 1 << 21, 1 << 22};
    // The product is 2^64, and the count still saturates at INT_MAX.
    EXPECT_EQ(qf::layoutCount(g), INT_MAX);
}

TEST(CloneLayout, BasePositionsComeFromTheRecordOrTheChosenSourcesAnchor) {
    GeneratorSettings g = generator(CloneLayout::basePositions, 3);
    qf::ClonePlacement clone;
    clone.slot = 2;
    clone.base = {1, 2, 3};
    // Without a chosen source, the record's own base position is returned unchanged.
    EXPECT_EQ(qf::layoutPosition(g, clone), (Vec3{1, 2, 3}));

    qf::SourceAnchor anchor;
    anchor.sourceAnchor = {10, 0, 4};
    anchor.sourceToWorld[0] = anchor.sourceToWorld[5] = anchor.sourceToWorld[10] = 2;
    anchor.sourceToWorld[12] = 100;
    anchor.sourceToWorld[15] = 2;  // w 2 halves the result
    anchor.cloneAnchor = {5, 5, 0};
    clone.chosenSource = anchor;
    // The anchor is multiplied as a row vector, with the translation in elements 12 to 14. This
    // gives x = 10 * 2 + 100 = 120, y = 0 and z = 8, and dividing by w = 2 gives (60, 0, 4). The
    // clone anchor (5, 5, 0) is then subtracted.
    EXPECT_EQ(qf::layoutPosition(g, clone), (Vec3{60 - 5, 0 - 5, 4}));
}

TEST(CloneLayout, UnknownLayoutPlacesEveryCloneAtTheOrigin) {
    GeneratorSettings g = generator(CloneLayout::none, 5);
    g.spacing = {10, 10, 10};
    // Spacing is set only to show that the none layout ignores it.
    EXPECT_EQ(at(g, 3), (Vec3{0, 0, 0}));
}

}  // namespace
