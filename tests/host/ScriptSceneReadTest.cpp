// Layers built as the companion script makes them, read back by the module's readers: what
// the frame render will find on a generator, its clones, a carrier's registry, a modifier
// and a zone.
#include "host/LayerControls.h"
#include "host/ObjectData.h"
#include "simulator/project/ScriptScene.h"
#include "support/ModuleFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using ScriptSceneReadTest = qftest::ModuleFixture;

// The carrier holds two sources and a registry "shapes" naming them. Main holds a generator, a
// clone of slot 1 with variant shapes:ball, a modifier used by the generator, and a zone used by
// the modifier.
TEST_F(ScriptSceneReadTest, ScriptBuiltLayersCarryTheirRecordsAndControls) {
    sim::SceneBuilder scene;
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    sim::CompBuilder carrier = scene.comp("Carrier", 100, 100);
    sim::LayerBuilder box = sim::script::source(carrier, "Box", "Red", "box");
    sim::LayerBuilder ball = sim::script::source(carrier, "Ball", "Red", "ball");
    sim::script::registry(carrier, "shapes", {box.id(), ball.id()});
    sim::CompBuilder main = scene.comp("Main", 1920, 1080);
    sim::LayerBuilder generator = sim::script::generator(main, "Generator", "Red", {{"selection", "random"}});
    sim::script::clone(main, generator, "Carrier", 1, "shapes:ball");
    sim::LayerBuilder modifier = sim::script::modifier(main, "Modifier");
    sim::LayerBuilder zone = sim::script::zone(main, "Zone");
    sim::script::useModifiers(generator, {modifier.id()});
    sim::script::useZones(modifier, {zone.id()});
    simulator.setProject(scene.project());

    const auto& mainLayers = host().project()->itemNamed("Main")->comp.layers;
    const auto& carrierLayers = host().project()->itemNamed("Carrier")->comp.layers;
    auto record = [](const sim::Layer& layer) { return qf::readObjectData(sim::LoadedProject::handle(layer)); };
    // Records come back in key order, each with v = 1. Layers made as a modifier and a zone carry
    // the roles effector and field.
    EXPECT_THAT(record(mainLayers[0]), ElementsAre(Pair("role", "generator"), Pair("selection", "random"), Pair("v", "1")));
    EXPECT_THAT(record(mainLayers[1]), ElementsAre(Pair("role", "clone"), Pair("slot", "1"), Pair("v", "1"),
                                                   Pair("variant", "shapes:ball")));
    // The clone is parented to its generator, which is how a render finds the generator of a
    // clone.
    EXPECT_EQ(mainLayers[1].parent, mainLayers[0].id);
    EXPECT_EQ(record(mainLayers[2]).at("role"), "effector");
    EXPECT_EQ(record(mainLayers[3]).at("role"), "field");
    // Index 1 of the carrier is Ball, since Box was made first. Source layers carry only sourceId
    // and v, without a role.
    EXPECT_THAT(record(carrierLayers[1]), ElementsAre(Pair("sourceId", "ball"), Pair("v", "1")));
    EXPECT_THAT(record(carrierLayers[2]), ElementsAre(Pair("id", "shapes"), Pair("role", "registry"), Pair("v", "1")));

    // Controls are read at time 0. refs receives each layer-reference control as its name mapped
    // to the referenced layer's id.
    const A_Time time{0, 1};
    qf::LayerRefMap refs;
    const qf::ControlMap registryControls =
        qf::readLayerControls(sim::LoadedProject::handle(carrierLayers[2]), &time, &refs);
    // The count control holds the number of references, 2, and the numbered references resolve to
    // Box and then Ball, in the order they were given.
    EXPECT_EQ(registryControls.at("QF Sources").v[0], 2.0f);
    EXPECT_THAT(refs, ElementsAre(Pair("QF Source 1", box.id()), Pair("QF Source 2", ball.id())));
    // Cleared between reads so that each expectation sees only the references of the layer just
    // read.
    refs.clear();
    const qf::ControlMap generatorControls =
        qf::readLayerControls(sim::LoadedProject::handle(mainLayers[0]), &time, &refs);
    EXPECT_EQ(generatorControls.at("QF Effectors").v[0], 1.0f);
    EXPECT_THAT(refs, ElementsAre(Pair("QF Effector 1", modifier.id())));
    refs.clear();
    // The zone is found as "QF Field 1" on the modifier's layer.
    qf::readLayerControls(sim::LoadedProject::handle(mainLayers[2]), &time, &refs);
    EXPECT_THAT(refs, ElementsAre(Pair("QF Field 1", zone.id())));
}

}  // namespace
