// The companion script's "QF " controls read back from effects of a simulated project.
#include <cfloat>
#include <cmath>

#include "host/LayerControls.h"
#include "simulator/project/SceneBuilder.h"
#include "support/ModuleFixture.h"

namespace {

using qf::ControlMap;
using qf::LayerRefMap;
using ::testing::ElementsAre;
using ::testing::Pair;

// Matches a control whose four-float array v equals the given values, each cast to float first, so
// doubles such as 0.25 compare exactly with the stored floats.
MATCHER_P4(Control, a, b, c, d, "") {
    return arg.v == std::array<float, 4>{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                                         static_cast<float>(d)};
}

class LayerControlsTest : public qftest::ModuleFixture {
protected:
    // Loads the scene into the simulator and returns the handle of the chosen layer of the
    // composition named "Main"; at() throws if the index is past the last layer.
    AEGP_LayerH open(const sim::SceneBuilder& scene, size_t layer = 0) {
        simulator.setProject(scene.project());
        return sim::LoadedProject::handle(host().project()->itemNamed("Main")->comp.layers.at(layer));
    }
};

// Slider, color, point and 3D vector values land in the ControlMap by name, layer references go to
// the LayerRefMap, and the 2D point control appears in neither map.
TEST_F(LayerControlsTest, EachStoredTypeLandsInItsMapAndOthersAreLeftOut) {
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 10, 10);
    sim::LayerBuilder layer = main.layer("generator");
    main.layer("Box");
    // The vector effect's first parameter holds no data; its value comes from the second
    // parameter, which the next line adds.
    sim::Effect vector{"QF Direction", "3D Vector Control", {{"Input", sim::ControlKind::NoData, {}, 0}}};
    vector.params.push_back({"QF Direction", sim::ControlKind::ThreeD, {{4, 5, 6}}, 0});
    layer.control("QF Count", {{5.5}})
        .colorControl("QF Color", {{0.25, 0.5, 0.75, 0.125}})
        .pointControl("QF Center", {{1, 2, 3}})
        .effect(vector)
        .point2dControl("QF Spacing", {{7, 8}})
        .layerControl("QF Source 1", 2)
        .layerControl("QF Source 2", 0);
    const AEGP_LayerH handle = open(scene);
    const A_Time time{0, 1};

    // The "kept" entry survives the read, so the reader adds to the map without clearing it.
    LayerRefMap refs{{"kept", 9}};
    const ControlMap controls = qf::readLayerControls(handle, &time, &refs);
    EXPECT_THAT(controls, ElementsAre(Pair("QF Center", Control(1, 2, 3, 0)),
                                      Pair("QF Color", Control(0.25, 0.5, 0.75, 0.125)),
                                      Pair("QF Count", Control(5.5, 0, 0, 0)),
                                      Pair("QF Direction", Control(4, 5, 6, 0))));
    EXPECT_THAT(refs, ElementsAre(Pair("QF Source 1", 2u), Pair("QF Source 2", 0u), Pair("kept", 9u)));

    // Without a map, a layer reference leaves no entry anywhere, and its value isn't asked.
    const int asked = host().calls.count("AEGP_GetNewStreamValue");
    EXPECT_EQ(qf::readLayerControls(handle, &time, nullptr), controls);
    // The second read asks for exactly four stream values, one per stored control, so the
    // references and the 2D point are not read when no map is passed.
    EXPECT_EQ(host().calls.count("AEGP_GetNewStreamValue") - asked, 4) << "only the stored types are read";
}

// Only names beginning with "QF " in that case, space included, are taken: "QF", "QFCount" and "qf
// Count" are ignored, an effect without a value parameter is skipped, and of two controls with one
// name the later one, 6, wins.
TEST_F(LayerControlsTest, OnlyNamesBeginningWithQFBlankAndEffectsWithAValueParameterCount) {
    sim::SceneBuilder scene;
    sim::LayerBuilder layer = scene.comp("Main", 10, 10).layer("layer");
    sim::Effect single{"QF Alone", "Slider Control", {{"Input", sim::ControlKind::NoData, {}, 0}}};
    sim::Effect group{"QF Group", "Group", {{"Input", sim::ControlKind::NoData, {}, 0}}};
    group.params.push_back({"QF Group", sim::ControlKind::NoData, {}, 0});
    layer.control("QFCount", {{1}})
        .control("qf Count", {{2}})
        .control("QF", {{3}})
        .effect(single)
        .effect(group)
        .control("QF Count", {{4}})
        .control("QF Count", {{6}});
    const A_Time time{0, 1};
    // The group's parameter has no value to read: it is passed over, not a failure.
    EXPECT_THAT(qf::readLayerControls(open(scene), &time, nullptr), ElementsAre(Pair("QF Count", Control(6, 0, 0, 0))));
}

// The layer starts at 1, so layer time 2 is composition time 3, halfway between the keys at 2
// (value 0) and 4 (value 100), giving 50; operator[] on an absent name yields four ones as the
// default.
TEST_F(LayerControlsTest, ValuesAreReadAtLayerTimeAndAbsentNamesHoldOnes) {
    sim::SceneBuilder scene;
    sim::Property ramp;
    ramp.keys = {{2.0, {0}}, {4.0, {100}}};
    scene.comp("Main", 10, 10).layer("layer").start(1.0).control("QF Strength", ramp);
    const A_Time layerTwo{2, 1};  // composition time 3
    ControlMap controls = qf::readLayerControls(open(scene), &layerTwo, nullptr);
    EXPECT_THAT(controls["QF Strength"], Control(50, 0, 0, 0));
    EXPECT_THAT(controls["QF Absent"], Control(1, 1, 1, 1));
}

// Values beyond float range clamp to FLT_MAX or -FLT_MAX instead of becoming infinities, and NaN
// becomes 0, component by component for the color too.
TEST_F(LayerControlsTest, NumbersOutOfTheFloatRangeSaturateAndNaNReadsAsZero) {
    sim::SceneBuilder scene;
    scene.comp("Main", 10, 10)
        .layer("layer")
        .control("QF Huge", {{1e300}})
        .control("QF Tiny", {{-1e300}})
        .control("QF Nothing", {{std::nan("")}})
        .colorControl("QF Color", {{std::nan(""), 1e40, -1e40, 1}});
    const A_Time time{0, 1};
    const ControlMap controls = qf::readLayerControls(open(scene), &time, nullptr);
    EXPECT_THAT(controls.at("QF Huge"), Control(FLT_MAX, 0, 0, 0));
    EXPECT_THAT(controls.at("QF Tiny"), Control(-FLT_MAX, 0, 0, 0));
    EXPECT_THAT(controls.at("QF Nothing"), Control(0, 0, 0, 0));
    EXPECT_THAT(controls.at("QF Color"), Control(0, FLT_MAX, -FLT_MAX, 1));
}

}  // namespace
