// The colour change of one clone from its generator's modifiers and their zones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scene/CloneColor.h"

namespace {

using qf::ColorTransform;
using qf::GeneratorInput;
using qf::Matrix4;
using qf::ModifierInput;
using qf::ModifierKind;
using qf::Vec3;
using qf::ZoneSettings;
using qf::ZoneShape;

using Rgb = std::array<float, 3>;
// Each colour has channel values of 0 or 1 only, so the expected tints can be read straight off.
constexpr Rgb red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, black{0, 0, 0}, white{1, 1, 1};

// Writes the offset into elements 12 to 14, where Matrix4 keeps its translation, and leaves the
// rest as default-constructed.
Matrix4 translation(const Vec3& offset) {
    Matrix4 m;
    m[12] = offset[0];
    m[13] = offset[1];
    m[14] = offset[2];
    return m;
}

// Overwrites the three diagonal elements, giving a uniform scale on top of any translation; a
// factor of 0 makes the matrix singular.
Matrix4 scaled(Matrix4 m, float factor) {
    m[0] = m[5] = m[10] = factor;
    return m;
}

// Sets only the kind, colour and colour strength; every other setting keeps the ModifierInput
// default.
ModifierInput modifier(ModifierKind kind, const Rgb& color, float colorStrength) {
    ModifierInput input;
    input.settings.kind = kind;
    input.settings.color = color;
    input.settings.colorStrength = colorStrength;
    return input;
}

ModifierInput transform(const Rgb& color, float colorStrength) {
    return modifier(ModifierKind::transform, color, colorStrength);
}

// A sphere around `centre` whose value is 1 at the centre and 0 at `radius`, without smoothing.
qf::ZoneInput sphere(const Matrix4& toWorld, float radius) {
    // The zone's size is a diameter, hence 2 × radius. The zone stores the usable inverse of the
    // layer's world matrix, which maps world points into zone space.
    ZoneSettings zone;
    zone.shape = ZoneShape::spherical;
    zone.size = {2 * radius, 2 * radius, 2 * radius};
    zone.smooth = false;
    return {zone, qf::usableInverse(toWorld)};
}

// A generator of one clone at its origin, with these modifiers.
GeneratorInput generator(std::vector<std::optional<ModifierInput>> modifiers) {
    GeneratorInput g;
    g.modifiers = std::move(modifiers);
    return g;
}

// A ClonePlacement with only the slot set, so each test picks the clone by its slot.
ColorTransform colorOf(const GeneratorInput& g, int slot = 0) {
    qf::ClonePlacement clone;
    clone.slot = slot;
    return qf::cloneColor(g, clone);
}

// The transform of one tint toward `color` by k.
ColorTransform tinted(const Rgb& color, float k) {
    ColorTransform t;
    qf::applyTint(t, color, k);
    return t;
}

// Channels are compared one by one, within 1e-6 on both mul and add.
void expectNear(const ColorTransform& actual, const ColorTransform& expected) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual.mul[c], expected.mul[c], 1e-6f) << "mul " << c;
        EXPECT_NEAR(actual.add[c], expected.add[c], 1e-6f) << "add " << c;
    }
}

TEST(CloneColor, TransformTintsTowardItsColourByItsColourStrength) {
    const ColorTransform half = colorOf(generator({transform(red, 50)}));
    EXPECT_EQ(half.mul, (Rgb{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(half.add, (Rgb{0.5f, 0, 0}));
    expectNear(colorOf(generator({transform(red, 300)})), {{0, 0, 0}, red});
}

// Strength 50% times colour strength 50% gives k 0.25. A negative strength gives no tint at all,
// not an inverted one.
TEST(CloneColor, ModifierStrengthScalesTheTintAndNeverReverses) {
    ModifierInput m = transform(red, 50);
    m.settings.strength = 50;
    expectNear(colorOf(generator({m})), tinted(red, 0.25f));
    m.settings.strength = -100;
    EXPECT_EQ(colorOf(generator({m})), ColorTransform{});
}

TEST(CloneColor, NothingToApplyKeepsTheColour) {
    EXPECT_EQ(colorOf(generator({})), ColorTransform{});
    ModifierInput disabled = transform(red, 100);
    disabled.settings.enabled = false;
    EXPECT_EQ(colorOf(generator({disabled, std::nullopt})), ColorTransform{});
    EXPECT_EQ(colorOf(generator({ModifierInput{}})), ColorTransform{});  // colour strength 0
}

// Red at 0.5 gives mul 0.5 and add (0.5, 0, 0). The empty slot is skipped. Blue at 0.5 then halves
// both, then adds 0.5 to blue: mul 0.25 and add (0.25, 0, 0.5).
TEST(CloneColor, LaterModifiersScaleTheTintsBeforeThem) {
    const ColorTransform t = colorOf(generator({transform(red, 50), std::nullopt, transform(blue, 50)}));
    EXPECT_EQ(t.mul, (Rgb{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(t.add, (Rgb{0.25f, 0, 0.5f}));
}

// With black and colour strength 100, mul is 1 − u, where u is the seeded number for that seed and
// slot; add stays black.
TEST(CloneColor, VariationTintsByTheClonesSeededNumber) {
    const struct {
        float seed;
        int slot;
        float u;
    } cases[] = {{1, 0, 0.01912636f}, {1, 1, 0.80891453f}, {7, 3, 0.92212279f}};
    for (const auto& c : cases) {
        ModifierInput m = modifier(ModifierKind::variation, black, 100);
        m.settings.seed = c.seed;
        GeneratorInput g = generator({m});
        g.settings.count = g.settings.capacity = 10;
        const ColorTransform t = colorOf(g, c.slot);
        EXPECT_NEAR(t.mul[0], 1 - c.u, 1e-6f) << c.seed << " " << c.slot;
        EXPECT_EQ(t.add, black);
    }
}

// The traced cases fit k = (slot + stepOffset) / (count − 1). Slot 2 of 5 gives 2/4 = 0.5, slot 1
// with offset 0.5 gives 1.5/4 = 0.375, and slot 4 gives 1.
TEST(CloneColor, SequenceStepsAlongTheLayoutsClones) {
    const auto sequenceK = [](GeneratorInput g, int slot, float stepOffset) {
        g.modifiers[0]->settings.stepOffset = stepOffset;
        return 1 - colorOf(g, slot).mul[0];
    };
    GeneratorInput g = generator({modifier(ModifierKind::sequence, green, 100)});
    g.settings.count = g.settings.capacity = 5;
    EXPECT_EQ(sequenceK(g, 0, 0), 0);
    EXPECT_NEAR(sequenceK(g, 2, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(sequenceK(g, 1, 0.5f), 0.375f, 1e-6f);
    EXPECT_EQ(sequenceK(g, 4, 0), 1);
    // One clone divides by 1.
    g.settings.count = 1;
    EXPECT_NEAR(sequenceK(g, 0, 0.25f), 0.25f, 1e-6f);
    // A grid holds no more clones than cells: 4 here.
    g.settings.count = 10;
    g.settings.layout = qf::CloneLayout::grid2D;
    g.settings.grid = {2, 2, 9};
    // The 2D grid ignores the third grid value, so 2 × 2 caps the count at 4, and slot 1 gives
    // 1/3.
    EXPECT_NEAR(sequenceK(g, 1, 0), 1.0f / 3, 1e-6f);
}

// The spacing of 100 scaled by 2 puts the clones 200 apart. The zone radius is 400, so the outer
// clones at distance 200 weigh 1 − 200/400 = 0.5. After the move, the middle clone is 350 away and
// weighs 0.125, and the outer ones are about 403 away, outside the sphere.
TEST(CloneColor, ZonesWeighTheTintAtTheClonesWorldPosition) {
    // Three clones 100 apart, centred on a generator at x 1000 scaled by 2: x 800, 1000, 1200.
    GeneratorInput g;
    g.settings.count = g.settings.capacity = 3;
    g.settings.spacing = {100, 0, 0};
    g.toWorld = scaled(translation({1000, 0, 0}), 2);
    // A sphere of radius 400 at x 1000, given as a layer of radius 200 scaled by 2.
    ModifierInput m = transform(green, 100);
    m.zones = {sphere(scaled(translation({1000, 0, 0}), 2), 200)};
    g.modifiers = {m};
    expectNear(colorOf(g, 0), tinted(green, 0.5f));
    expectNear(colorOf(g, 1), tinted(green, 1));
    expectNear(colorOf(g, 2), tinted(green, 0.5f));
    // Moved up by 350, the sphere leaves the outer clones out.
    g.modifiers[0]->zones[0] = sphere(scaled(translation({1000, 350, 0}), 2), 200);
    expectNear(colorOf(g, 0), ColorTransform{});
    expectNear(colorOf(g, 1), tinted(green, 0.125f));
}

// The empty and disabled zones are skipped. edge blends by the default add and gives 0.5.
// multipliedEdge then halves that to 0.25.
TEST(CloneColor, ZonesCombineInOrderAndDisabledOrAbsentOnesArePassedOver) {
    ModifierInput m = transform(red, 100);
    qf::ZoneInput disabled = sphere(Matrix4{}, 100);  // value 1 at the clone
    disabled.settings.enabled = false;
    qf::ZoneInput edge = sphere(translation({50, 0, 0}), 100);  // value 0.5
    qf::ZoneInput multipliedEdge = edge;
    multipliedEdge.settings.blend = qf::ZoneBlend::multiply;
    m.zones = {std::nullopt, disabled, edge, multipliedEdge};
    expectNear(colorOf(generator({m})), tinted(red, 0.25f));
}

// A NaN strength, colour strength or seed each leaves the colour unchanged.
TEST(CloneColor, SettingsThatAreNotNumbersTintNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ModifierInput strength = transform(red, 100), colorStrength = transform(red, nan);
    strength.settings.strength = nan;
    ModifierInput seed = modifier(ModifierKind::variation, red, 100);
    seed.settings.seed = nan;
    for (const ModifierInput& m : {strength, colorStrength, seed}) {
        EXPECT_EQ(colorOf(generator({m})), ColorTransform{});
    }
}

// Zero scale and a NaN element both leave no usable inverse, so the zone is skipped. Alone it
// leaves the modifier unzoned, at weight 1, and beside halfWeight it gives 0.5 in either order.
TEST(CloneColor, ZoneWithoutAUsableMatrixIsPassedOverLikeAnAbsentOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix4 notANumber;
    notANumber[13] = nan;
    // Adds its 0.5 to whatever came before it, so a zone that took the first place without
    // giving a value would show as weight 1.
    const qf::ZoneInput halfWeight = sphere(translation({50, 0, 0}), 100);
    for (const Matrix4& bad : {scaled(Matrix4{}, 0), notANumber}) {
        ModifierInput zoned = transform(red, 100);
        zoned.zones = {sphere(bad, 100)};
        expectNear(colorOf(generator({zoned})), tinted(red, 1));
        zoned.zones = {sphere(bad, 100), halfWeight};
        expectNear(colorOf(generator({zoned})), tinted(red, 0.5f));
        zoned.zones = {halfWeight, sphere(bad, 100)};
        expectNear(colorOf(generator({zoned})), tinted(red, 0.5f));
    }
}

// A singular generator matrix still maps the origin to x 1000. The sphere at 1050 with radius 100
// lies 50 away, so the weight is 0.5.
TEST(CloneColor, GeneratorMatrixPlacesTheCloneEvenWhenSingular) {
    // Flattened to nothing, the generator still puts its clone at its own origin, x 1000.
    ModifierInput m = transform(red, 100);
    m.zones = {sphere(translation({1050, 0, 0}), 100)};
    GeneratorInput flat = generator({m});
    flat.toWorld = scaled(translation({1000, 0, 0}), 0);
    expectNear(colorOf(flat), tinted(red, 0.5f));
}

// A NaN anywhere in the generator matrix leaves even the variation modifier untinted.
TEST(CloneColor, CloneWithoutAFiniteWorldPositionTintsNothing) {
    Matrix4 notANumber;
    notANumber[13] = std::numeric_limits<float>::quiet_NaN();
    GeneratorInput g = generator({transform(red, 100), modifier(ModifierKind::variation, red, 100)});
    g.toWorld = notANumber;
    EXPECT_EQ(colorOf(g), ColorTransform{});
    // A spacing past the float range puts the clone at infinity.
    GeneratorInput far = generator({transform(red, 100)});
    far.settings.count = far.settings.capacity = 5;
    far.settings.spacing = {std::numeric_limits<float>::max(), 0, 0};
    // Slot 0 of five lies two maximal spacings out, which is infinity, while slot 2 sits at x 0
    // and is fully tinted.
    EXPECT_EQ(colorOf(far, 0), ColorTransform{});
    expectNear(colorOf(far, 2), tinted(red, 1));
}

TEST(CloneColor, ReadsAtMostThirtyTwoModifiersAndThirtyTwoZonesEach) {
    const std::vector<std::optional<ModifierInput>> forty(40, transform(white, 10));
    // Each modifier multiplies mul by 0.9, and only 32 of the 40 are read, so the result is
    // 0.9^32.
    EXPECT_NEAR(colorOf(generator(forty)).mul[0], std::pow(0.9f, 32.0f), 1e-5f);

    ModifierInput m = transform(red, 100);
    qf::ZoneInput inside = sphere(Matrix4{}, 100);
    qf::ZoneInput outside = sphere(translation({1000, 0, 0}), 100);
    inside.settings.blend = outside.settings.blend = qf::ZoneBlend::multiply;
    m.zones.assign(32, inside);
    m.zones.resize(40, outside);  // zones 33 to 40 would multiply by 0
    // The 32 inside zones multiply to 1, and the zones past 32 are never read, so the weight stays
    // 1.
    expectNear(colorOf(generator({m})), tinted(red, 1));
}

}  // namespace
