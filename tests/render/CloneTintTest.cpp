// Clones tinted by their generator's modifiers and zones, through the loaded module: the
// frame's pixels against tints worked out by hand. Without a camera, composition pixel (x, y)
// at z = 0 is frame pixel (x, y).
#include <cmath>

#include "FrameRenderFixture.h"
#include "simulator/project/SceneFile.h"

namespace {

using qftest::bytesOf;
using qftest::Rgba8;

using Rgb = std::array<double, 3>;

class CloneTintTest : public qftest::FrameRenderFixture {
protected:
    // The frame pixel at (x, y) is `expected` (straight, 0 to 1) within one 8-bit step.
    void expectPixel(const sim::RenderOutcome& outcome, int x, int y, const Rgb& expected, const std::string& what) {
        const Rgba8 pixel = bytesOf(outcome.destination.get(x, y));
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(pixel[c], expected[c] * 255, 1.01) << what << ", channel " << c;
        }
        EXPECT_EQ(pixel[3], 255) << what;
    }
};

constexpr Rgb card{0.2, 0.4, 0.6};

// A layer placed by its own origin: no anchor point offset.
sim::LayerBuilder& at(sim::LayerBuilder& layer, double x, double y, double z = 0) {
    return layer.anchor({{0, 0, 0, 0}}).position({{x, y, z, 0}});
}

// A modifier that tints toward `rgb` by `colorStrength` percent.
sim::LayerBuilder tintModifier(sim::CompBuilder& comp, const std::string& name, const Rgb& rgb, double colorStrength,
                               double kind = 1) {
    sim::LayerBuilder modifier = sim::script::modifier(comp, name);
    modifier.control("QF Effector Type", {{kind}})
        .colorControl("QF Color", {{rgb[0], rgb[1], rgb[2], 1}})
        .control("QF Color Strength", {{colorStrength}});
    return modifier;
}

// Carrier "Carrier" (20 x 20) showing a 20 x 20 card of `rgb` under source id "card".
void cardCarrier(sim::SceneBuilder& scene, const Rgb& rgb, const std::string& name = "Carrier") {
    scene.solid(name + " Card", 20, 20, {rgb[0], rgb[1], rgb[2], 1});
    sim::CompBuilder carrier = scene.comp(name, 20, 20);
    sim::script::source(carrier, "Card", name + " Card", "card");
}

// Five clones in a row, laid out linearly 60 px apart by a generator at (200, 50) turned
// half a turn, so slot s stands at x = 320 - 60 s. Two modifiers: a Transform toward red at
// 80 % through a spherical zone of radius 200 (a layer of size 200 scaled by 200 %) centred
// at x = 150, then a Variation toward blue at 50 % with seed 1.
void rowOfTints(sim::SceneBuilder& scene, sim::CompBuilder& main) {
    cardCarrier(scene, card);
    sim::LayerBuilder generator = sim::script::generator(main, "Row");
    at(generator, 200, 50).rotationZ({{180}});
    sim::script::cloneCount(generator, 5);
    generator.pointControl("QF Spacing", {{60, 0, 0, 0}});
    for (int slot = 0; slot < 5; ++slot) {
        sim::LayerBuilder clone = sim::script::clone(main, generator, "Carrier", slot, "card");
        clone.position({{-120.0 + 60 * slot, 0, 0, 0}});
    }
    sim::LayerBuilder sphere = sim::script::zone(main, "Sphere");
    at(sphere, 150, 50).scale({{200, 200, 200, 0}});
    sphere.control("QF Field Type", {{4}}).pointControl("QF Size", {{200, 200, 200, 0}});
    sim::LayerBuilder red = tintModifier(main, "Red", {1, 0, 0}, 80);
    sim::script::useZones(red, {sphere.id()});
    sim::LayerBuilder variation = tintModifier(main, "Blue", {0, 0, 1}, 50, 2);
    variation.control("QF Seed", {{1}});
    sim::script::useModifiers(generator, {red.id(), variation.id()});
}

TEST_F(CloneTintTest, ClonesAreTintedByEachModifierInTurnWeightedByTheirZones) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 400, 100);
    rowOfTints(scene, main);
    open(scene);
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);

    // The sphere at the clones' distances 170, 110, 50, 10, 70 over radius 200: v = 1 - d/200
    // smoothed, v^2 (3 - 2v).
    const double sphere[] = {0.06075, 0.42525, 0.84375, 0.99275, 0.71825};
    // Park-Miller from seed 1, slot s x 104729 + 77429315 on, three steps.
    const double variation[] = {0.01912636, 0.80891453, 0.59870269, 0.38849085, 0.17827902};
    for (int slot = 0; slot < 5; ++slot) {
        const double red = 0.8 * sphere[slot], blue = 0.5 * variation[slot];
        const double mul = (1 - red) * (1 - blue);
        const Rgb expected{card[0] * mul + red * (1 - blue), card[1] * mul, card[2] * mul + blue};
        expectPixel(outcome, 320 - 60 * slot, 50, expected, "slot " + std::to_string(slot));
    }
}

TEST_F(CloneTintTest, EnclosingClonesTintInnermostFirst) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, {1, 1, 1}, "Inner");
    // The outer clone's carrier holds a generator with one clone of "Inner", tinted half
    // way to red; the outer clone is tinted half way to blue.
    sim::CompBuilder outer = scene.comp("Outer", 100, 100);
    sim::LayerBuilder innerGenerator = sim::script::generator(outer, "Inner Generator");
    at(innerGenerator, 50, 50);
    sim::script::clone(outer, innerGenerator, "Inner", 0, "card").position({{0, 0, 0, 0}});
    sim::LayerBuilder red = tintModifier(outer, "Red", {1, 0, 0}, 50);
    sim::script::useModifiers(innerGenerator, {red.id()});

    sim::CompBuilder main = scene.comp("Main", 100, 100);
    sim::LayerBuilder outerGenerator = sim::script::generator(main, "Outer Generator");
    at(outerGenerator, 50, 50);
    sim::script::clone(main, outerGenerator, "Outer", 0).position({{0, 0, 0, 0}});
    sim::LayerBuilder blue = tintModifier(main, "Blue", {0, 0, 1}, 50);
    sim::script::useModifiers(outerGenerator, {blue.id()});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    // White x 0.5 + red x 0.5, then that x 0.5 + blue x 0.5.
    expectPixel(outcome, 50, 50, {0.5, 0.25, 0.75}, "red inside, then blue");
}

TEST_F(CloneTintTest, AnObjectClonesPartsTakeTheTintLikeABaseColour) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    scene.solid("White", 20, 20, {1, 1, 1, 1});
    sim::CompBuilder carrier = scene.comp("Carrier", 20, 20);
    carrier.layer("Plane")
        .source("White")
        .threeD()
        .record({{"v", "1"}, {"role", "object"}, {"mesh", "plane"}, {"sourceId", "plane"}})
        .colorControl("QF Base Color", {{0.9, 0.9, 0.9, 1}});
    sim::CompBuilder main = scene.comp("Main", 100, 50);
    main.layer("Ambient").light(sim::LightType::Ambient);
    sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    at(generator, 25, 25);
    sim::script::clone(main, generator, "Carrier", 0, "plane").position({{0, 0, 0, 0}});
    // Fully tinted, the clone's colour is the modifier's alone.
    sim::LayerBuilder green = tintModifier(main, "Green", {0.1, 0.8, 0.3}, 100);
    sim::script::useModifiers(generator, {green.id()});
    main.layer("Reference")
        .source("White")
        .threeD()
        .position({{75, 25, 0, 0}})
        .record({{"v", "1"}, {"role", "object"}, {"mesh", "plane"}})
        .colorControl("QF Base Color", {{0.1, 0.8, 0.3, 1}});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    const Rgba8 clone = bytesOf(outcome.destination.get(25, 25));
    const Rgba8 reference = bytesOf(outcome.destination.get(75, 25));
    EXPECT_GT(reference[1], reference[0]) << "the reference shows its green";
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(clone[c], reference[c], 1) << "channel " << c;
}

// A generator at (200, 50) of base positions, and a linear zone there 400 wide, so that a
// clone at world x is tinted toward red by x / 400.
sim::LayerBuilder basePositionsGenerator(sim::CompBuilder& main) {
    sim::LayerBuilder generator = sim::script::generator(main, "Bases");
    at(generator, 200, 50);
    generator.control("QF Layout", {{5}});
    sim::LayerBuilder linear = sim::script::zone(main, "Linear");
    at(linear, 200, 50);
    linear.pointControl("QF Size", {{400, 400, 400, 0}}).control("QF Smooth", {{0}});
    sim::LayerBuilder red = tintModifier(main, "Gradient", {1, 0, 0}, 100);
    sim::script::useZones(red, {linear.id()});
    sim::script::useModifiers(generator, {red.id()});
    return generator;
}

TEST_F(CloneTintTest, BasePositionsComeFromTheRecordOrFromTheChosenSourcesAnchor) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, {1, 1, 1});
    // A wide carrier whose card stands 30 px right of the carrier's centre.
    sim::CompBuilder wide = scene.comp("Wide", 100, 100);
    sim::script::source(wide, "Card", "Carrier Card", "card").position({{80, 50, 0, 0}});
    sim::CompBuilder main = scene.comp("Main", 400, 100);
    sim::LayerBuilder generator = basePositionsGenerator(main);
    // Without a chosen source, "base" -100 places it at x 100.
    main.layer("Plain")
        .source("Carrier")
        .threeD()
        .collapse()
        .parent(generator)
        .position({{-100, 0, 0, 0}})
        .record({{"v", "1"}, {"role", "clone"}, {"slot", "0"}, {"base", "-100,0,0"}});
    // With one, its "base" gives way to the source's anchor less the clone's: 80 - 50 = 30,
    // at x 230, wherever the clone itself stands.
    main.layer("Chosen")
        .source("Wide")
        .threeD()
        .collapse()
        .parent(generator)
        .position({{50, 0, 0, 0}})
        .record({{"v", "1"}, {"role", "clone"}, {"slot", "1"}, {"variant", "card"}, {"base", "150,0,0"}});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    expectPixel(outcome, 100, 50, {1, 0.75, 0.75}, "by its base, k = 100 / 400");
    expectPixel(outcome, 280, 50, {1, 0.425, 0.425}, "by its source's anchor, k = 230 / 400");
}

TEST_F(CloneTintTest, EachCloneIsWorkedOutOncePerFrameHoweverManyInstancesItEncloses) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    scene.solid("White", 20, 20, {1, 1, 1, 1});
    // Two cards in each clone, both shown: no variant chooses between them.
    sim::CompBuilder pair = scene.comp("Pair", 100, 20);
    pair.layer("Left").source("White").threeD().position({{10, 10, 0, 0}});
    pair.layer("Right").source("White").threeD().position({{90, 10, 0, 0}});
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    at(generator, 50, 50);
    sim::script::cloneCount(generator, 2);
    for (int slot = 0; slot < 2; ++slot) {
        sim::script::clone(main, generator, "Pair", slot).position({{0, -20.0 + 40 * slot, 0, 0}});
    }
    sim::LayerBuilder sequence = tintModifier(main, "Sequence", {0, 1, 0}, 100, 3);
    sim::script::useModifiers(generator, {sequence.id()});
    open(scene);

    host().calls.clear();
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    EXPECT_EQ(host().calls.count("AEGP_GetLayerParent"), 2) << "one evaluation per clone";
    // The sequence's steps: slot 0 keeps its white, slot 1 is all green.
    for (const int x : {10, 90}) {
        expectPixel(outcome, x, 30, {1, 1, 1}, "slot 0 at x " + std::to_string(x));
        expectPixel(outcome, x, 70, {0, 1, 0}, "slot 1 at x " + std::to_string(x));
    }
}

TEST_F(CloneTintTest, ClonesWithoutAGeneratorOrAModifierToApplyKeepTheirColour) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, card);
    sim::CompBuilder main = scene.comp("Main", 200, 100);
    sim::LayerBuilder red = tintModifier(main, "Red", {1, 0, 0}, 100);
    sim::LayerBuilder disabled = tintModifier(main, "Disabled", {0, 1, 0}, 100);
    disabled.control("QF Enabled", {{0.4}});
    // A generator whose first modifier was deleted and whose second is disabled.
    sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    at(generator, 50, 50);
    sim::script::useModifiers(generator, {999, disabled.id()});
    sim::script::clone(main, generator, "Carrier", 0, "card").position({{0, 0, 0, 0}});
    // A parent that is not a generator, though it names a modifier.
    sim::LayerBuilder plain = main.layer("Plain").threeD();
    at(plain, 100, 50);
    sim::script::useModifiers(plain, {red.id()});
    sim::script::clone(main, plain, "Carrier", 0, "card").position({{0, 0, 0, 0}});
    // No parent at all.
    main.layer("Orphan").source("Carrier").threeD().collapse().position({{150, 50, 0, 0}}).record(
        {{"v", "1"}, {"role", "clone"}, {"slot", "0"}, {"variant", "card"}});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    expectPixel(outcome, 50, 50, card, "a deleted and a disabled modifier");
    expectPixel(outcome, 100, 50, card, "a parent that is not a generator");
    expectPixel(outcome, 150, 50, card, "no parent");
}

TEST_F(CloneTintTest, AZoneFlattenedToNothingIsPassedOverLikeAnAbsentOne) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, card);
    sim::CompBuilder main = scene.comp("Main", 200, 100);
    sim::LayerBuilder flat = sim::script::zone(main, "Flat");
    at(flat, 100, 50).scale({{0, 0, 0, 0}});
    // Radius 100 around x 200: 0.5 at x 150. Added to a value a flat zone would have set, it
    // would weigh 1.
    sim::LayerBuilder half = sim::script::zone(main, "Half");
    at(half, 200, 50);
    half.control("QF Field Type", {{4}}).pointControl("QF Size", {{200, 200, 200, 0}});
    sim::LayerBuilder alone = tintModifier(main, "Flat only", {1, 0, 0}, 100);
    sim::script::useZones(alone, {flat.id()});
    sim::LayerBuilder first = tintModifier(main, "Flat first", {1, 0, 0}, 100);
    sim::script::useZones(first, {flat.id(), half.id()});
    for (const auto& [x, modifier] : {std::pair{50.0, alone.id()}, std::pair{150.0, first.id()}}) {
        sim::LayerBuilder generator = sim::script::generator(main, "Generator " + std::to_string(int(x)));
        at(generator, x, 50);
        sim::script::useModifiers(generator, {modifier});
        sim::script::clone(main, generator, "Carrier", 0, "card").position({{0, 0, 0, 0}});
    }
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    expectPixel(outcome, 50, 50, {1, 0, 0}, "only a flat zone: the modifier's full tint");
    expectPixel(outcome, 150, 50, {0.6, 0.2, 0.3}, "a flat zone before a half-weight sphere");
}

TEST_F(CloneTintTest, ControlsAreReadAtEachLayersOwnTime) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, {1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    at(generator, 50, 50);
    sim::script::clone(main, generator, "Carrier", 0, "card").position({{0, 0, 0, 0}});
    // A modifier that starts at 1 s, its colour strength keyed from 0 at 0 s to 100 at 2 s
    // of the composition: 50 at 1 s, its own time 0.
    sim::Property keyed;
    keyed.keys = {{0, {0, 0, 0, 0}}, {2, {100, 0, 0, 0}}};
    sim::LayerBuilder red = sim::script::modifier(main, "Red");
    red.start(1).colorControl("QF Color", {{1, 0, 0, 1}}).control("QF Color Strength", keyed);
    sim::script::useModifiers(generator, {red.id()});
    open(scene);

    const sim::RenderOutcome outcome = renderFrame("Main", {1, 1});
    ASSERT_EQ(outcome.result, A_Err_NONE);
    expectPixel(outcome, 50, 50, {1, 0.5, 0.5}, "half way to red");
}

// Three clones on a half circle of radius 100 about (200, 150), from 180 to 360 degrees, at
// (100, 150), (200, 50) and (300, 150); one modifier toward blue through a radial sweep about
// the generator, multiplied by a box 400 wide about (200, 120). A scene file as the companion
// script's layers would be written in one.
constexpr char halfCircleScene[] = R"({"items": [
  {"solid": "White", "width": 20, "height": 20, "color": [1, 1, 1, 1]},
  {"comp": "Carrier", "width": 20, "height": 20, "layers": [
    {"name": "Card", "source": "White", "threeD": true,
     "markers": [{"time": 0, "record": {"v": "1", "sourceId": "card"}}]}]},
  {"comp": "Main", "width": 400, "height": 200, "layers": [
    {"name": "Generator", "threeD": true, "anchor": [0, 0, 0], "position": [200, 150, 0],
     "markers": [{"time": 0, "record": {"v": "1", "role": "generator"}}],
     "effects": [{"name": "QF Count", "value": 3}, {"name": "QF Capacity", "value": 3},
                 {"name": "QF Layout", "value": 2}, {"name": "QF Radius", "value": 100},
                 {"name": "QF Angle", "value": 180}, {"name": "QF Start Angle", "value": 180},
                 {"name": "QF Effectors", "value": 1}, {"name": "QF Effector 1", "layer": "Blue"}]},
    {"name": "Blue", "null": true, "threeD": true,
     "markers": [{"time": 0, "record": {"v": "1", "role": "effector"}}],
     "effects": [{"name": "QF Color", "color": [0, 0, 1, 1]}, {"name": "QF Color Strength", "value": 100},
                 {"name": "QF Fields", "value": 2},
                 {"name": "QF Field 1", "layer": "Sweep"}, {"name": "QF Field 2", "layer": "Box"}]},
    {"name": "Sweep", "null": true, "threeD": true, "anchor": [0, 0, 0], "position": [200, 150, 0],
     "markers": [{"time": 0, "record": {"v": "1", "role": "field"}}],
     "effects": [{"name": "QF Field Type", "value": 2}, {"name": "QF Smooth", "value": 0}]},
    {"name": "Box", "null": true, "threeD": true, "anchor": [0, 0, 0], "position": [200, 120, 0],
     "markers": [{"time": 0, "record": {"v": "1", "role": "field"}}],
     "effects": [{"name": "QF Field Type", "value": 3}, {"name": "QF Size", "point3d": [400, 400, 400]},
                 {"name": "QF Smooth", "value": 0}, {"name": "QF Blend", "value": 2}]},
    {"name": "Clone 1", "source": "Carrier", "threeD": true, "collapse": true, "parent": "Generator",
     "position": [-100, 0, 0], "markers": [{"time": 0, "record": {"v": "1", "role": "clone", "slot": "0", "variant": "card"}}]},
    {"name": "Clone 2", "source": "Carrier", "threeD": true, "collapse": true, "parent": "Generator",
     "position": [0, -100, 0], "markers": [{"time": 0, "record": {"v": "1", "role": "clone", "slot": "1", "variant": "card"}}]},
    {"name": "Clone 3", "source": "Carrier", "threeD": true, "collapse": true, "parent": "Generator",
     "position": [100, 0, 0], "markers": [{"time": 0, "record": {"v": "1", "role": "clone", "slot": "2", "variant": "card"}}]}
  ]}
]})";

TEST_F(CloneTintTest, AHalfCircleOfClonesThroughASweepTimesABoxFromASceneFile) {
    start(/*qaMode=*/true);
    simulator.setProject(sim::readSceneText(halfCircleScene), footage.path());
    const sim::RenderOutcome outcome = renderFrame("Main");
    ASSERT_EQ(outcome.result, A_Err_NONE);
    // The sweep at 180, 270 and 0 degrees of 360: 0.5, 0.75, 0. The box, 1 - 2 max(|dx|, |dy|) / 400:
    // 0.5, 0.65, 0.5. Multiplied: 0.25, 0.4875, 0.
    expectPixel(outcome, 100, 150, {0.75, 0.75, 1}, "at 180 degrees");
    expectPixel(outcome, 200, 50, {0.5125, 0.5125, 1}, "at 270 degrees");
    expectPixel(outcome, 300, 150, {1, 1, 1}, "at 360 degrees");
}

TEST_F(CloneTintTest, EveryFailingHostCallOfATintedFrameFailsItOrChangesNothingAndLeaksNothing) {
    start(/*qaMode=*/true);
    sim::SceneBuilder scene;
    cardCarrier(scene, card);
    sim::CompBuilder wide = scene.comp("Wide", 100, 100);
    sim::script::source(wide, "Card", "Carrier Card", "card").position({{80, 50, 0, 0}});
    sim::CompBuilder main = scene.comp("Main", 140, 100);
    // One modifier through a sphere of radius 100 at (50, 50), used by a generator of one
    // clone at (30, 50) and by one of base positions whose clone's source is at (100, 50).
    sim::LayerBuilder sphere = sim::script::zone(main, "Sphere");
    at(sphere, 50, 50);
    sphere.control("QF Field Type", {{4}}).pointControl("QF Size", {{200, 200, 200, 0}});
    sim::LayerBuilder red = tintModifier(main, "Red", {1, 0, 0}, 100);
    sim::script::useZones(red, {sphere.id()});
    sim::LayerBuilder single = sim::script::generator(main, "Single");
    at(single, 30, 50);
    sim::script::useModifiers(single, {red.id()});
    sim::script::clone(main, single, "Carrier", 0, "card").position({{0, 0, 0, 0}});
    sim::LayerBuilder bases = sim::script::generator(main, "Bases");
    at(bases, 70, 50);
    bases.control("QF Layout", {{5}});
    sim::script::useModifiers(bases, {red.id()});
    sim::script::clone(main, bases, "Wide", 0, "card").position({{0, 0, 0, 0}});
    open(scene);
    sweepEveryHostCall("Main");
}

}  // namespace
