// Scene files read by the simulated host, and what it answers from them: names, markers with
// the companion script's records, "QF " controls as effects, footage read from beside the
// file. Asked through the suites as the module asks.
#include <thread>

#include "AssetTestSupport.h"
#include "host/HostStrings.h"
#include "host/SuiteHolder.h"
#include "hostapi/canvas_suite.h"
#include "hostapi/dynamic_stream_suite.h"
#include "hostapi/effect_suite.h"
#include "hostapi/keyframe_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/light_suite.h"
#include "hostapi/marker_suite.h"
#include "hostapi/stream_suite.h"
#include "simulator/project/SceneFile.h"
#include "support/ErrorOf.h"
#include "support/ModuleFixture.h"
#include "support/ProbeRenderer.h"

namespace {

using qf::SuiteHolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One solid and one composition whose first layer is unnamed, starts at 1 s, lists its markers out
// of time order and carries five "QF " controls plus one plain effect, while the second layer,
// "Box", is given id 7; the tests below read each of these back through the suites.
constexpr char kScene[] = R"({
  "project": "D:\\shows\\spring.aep",
  "items": [
    {"solid": "Red", "width": 20, "height": 10, "color": [1, 0, 0, 1]},
    {"comp": "Main", "width": 1920, "height": 1080, "frameRate": 24,
     "layers": [
       {"source": "Red", "threeD": true, "start": 1,
        "markers": [
          {"time": 2, "params": [["Quillform", "v=2"], ["note", "later"]]},
          {"time": 0, "record": {"v": "1", "role": "clone", "note": "a;b=c%"}}
        ],
        "effects": [
          {"name": "QF Count", "value": {"keys": [[1, 0], [3, 20]]}},
          {"name": "QF Color", "color": [0.25, 0.5, 0.75, 1]},
          {"name": "QF Spacing", "point2d": [3, 4]},
          {"name": "QF Source 1", "layer": "Box"},
          {"name": "QF Empty", "noData": true},
          {"name": "Blur", "params": 2}
        ]},
       {"name": "Box", "id": 7, "source": "Red"}
     ]}
  ]
})";

// Reads a UTF-16 handle the suites hand back as UTF-8, so names compare with plain string
// literals.
std::string text(AEGP_MemHandle handle) { return qf::utf16MemHandleToUtf8(handle); }

class SceneFileTest : public qftest::ModuleFixture {
protected:
    // Each test starts from kScene loaded into the fixture's simulator, so layer handles and ids
    // are set up afresh for every test.
    SceneFileTest() { simulator.setProject(sim::readSceneText(kScene)); }

    // Main's layer at the given index in scene order, as the handle the suites take; at() throws
    // if the scene has fewer layers.
    AEGP_LayerH layer(size_t index) {
        return sim::LoadedProject::handle(host().project()->itemNamed("Main")->comp.layers.at(index));
    }
};

TEST_F(SceneFileTest, AnUnrenamedLayerAnswersAnEmptyNameAndIdsAreGivenInOrder) {
    SuiteHolder<AEGP_LayerSuite15> layers(simulator.basicSuite());
    AEGP_MemHandle name = nullptr, source = nullptr;
    ASSERT_EQ(layers->AEGP_GetLayerName(sim::kModulePluginId, layer(0), &name, &source), A_Err_NONE);
    // The first layer was given no name, so only its source answers one.
    EXPECT_EQ(text(name), "");
    EXPECT_EQ(text(source), "Red");
    AEGP_LayerIDVal first = 0, second = 0;
    layers->AEGP_GetLayerID(layer(0), &first);
    layers->AEGP_GetLayerID(layer(1), &second);
    // With 7 given to Box, the unnamed first layer gets 7 + 1 = 8 rather than 1, even though it
    // comes first in the list.
    EXPECT_EQ(second, 7u);
    EXPECT_EQ(first, 8u) << "the next id free after the ones given";
}

TEST_F(SceneFileTest, MarkersComeInTimeOrderWithTheirCuePointsAndRecordsEscaped) {
    SuiteHolder<AEGP_StreamSuite11> streams(simulator.basicSuite());
    SuiteHolder<AEGP_KeyframeSuite5> keys(simulator.basicSuite());
    SuiteHolder<AEGP_MarkerSuite3> markers(simulator.basicSuite());
    AEGP_StreamRefH stream = nullptr;
    // The marker stream holds one keyframe per marker, so the scene's two markers are read as keys
    // 0 and 1.
    ASSERT_EQ(streams->AEGP_GetNewLayerStream(sim::kModulePluginId, layer(0), AEGP_LayerStream_MARKER, &stream), 0);
    A_long count = 0;
    keys->AEGP_GetStreamNumKFs(stream, &count);
    ASSERT_EQ(count, 2);
    std::vector<std::string> params;
    // Keys come back in time order: the time-0 marker, listed second in the scene, is read first.
    for (A_long i = 0; i < count; ++i) {
        AEGP_StreamValue2 value{};
        ASSERT_EQ(keys->AEGP_GetNewKeyframeValue(sim::kModulePluginId, stream, i, &value), 0);
        A_long n = 0;
        markers->AEGP_CountCuePointParams(value.val.markerP, &n);
        // Each cue point parameter is flattened to key=value so the whole order can be checked as
        // one list.
        for (A_long p = 0; p < n; ++p) {
            AEGP_MemHandle key = nullptr, text16 = nullptr;
            markers->AEGP_GetIndCuePointParam(value.val.markerP, p, &key, &text16);
            params.push_back(text(key) + "=" + text(text16));
        }
        // Each keyframe value is disposed inside the loop, before the next one is fetched.
        streams->AEGP_DisposeStreamValue(&value);
    }
    streams->AEGP_DisposeStream(stream);
    // The record becomes a single Quillform parameter with its fields joined as
    // v=1;role=clone;note=..., so the ';', '=' and '%' inside the note are percent-escaped; the
    // time-2 marker keeps its two parameters as given.
    EXPECT_THAT(params, ElementsAre("Quillform=v=1;role=clone;note=a%3Bb%3Dc%25", "Quillform=v=2", "note=later"));
}

TEST_F(SceneFileTest, ControlsAreEffectsWhoseParameterOneHoldsTheValue) {
    SuiteHolder<AEGP_EffectSuite5> effects(simulator.basicSuite());
    SuiteHolder<AEGP_StreamSuite11> streams(simulator.basicSuite());
    SuiteHolder<AEGP_DynamicStreamSuite5> dynamic(simulator.basicSuite());
    A_long count = 0;
    effects->AEGP_GetLayerNumEffects(layer(0), &count);
    // All six scene effects count, the plain Blur included.
    ASSERT_EQ(count, 6);
    // One row per effect, filled in the loop and checked after it; valueResult is kept because a
    // NO_DATA parameter has no value to copy.
    struct Read {
        std::string name, english;
        A_long params;
        AEGP_StreamType type;
        A_Err valueResult;
        AEGP_StreamVal2 value;
    };
    std::vector<Read> reads;
    const A_Time layerOne{24, 24};  // layer time 1 s is composition time 2 s
    for (A_long i = 0; i < count; ++i) {
        AEGP_EffectRefH effect = nullptr;
        ASSERT_EQ(effects->AEGP_GetLayerEffectByIndex(sim::kModulePluginId, layer(0), i, &effect), 0);
        Read read{};
        streams->AEGP_GetEffectNumParamStreams(effect, &read.params);
        AEGP_StreamRefH param = nullptr, own = nullptr;
        // Parameter 1 holds a control's value; its parent stream is the effect itself, whose names
        // are read next.
        streams->AEGP_GetNewEffectStreamByIndex(sim::kModulePluginId, effect, 1, &param);
        dynamic->AEGP_GetNewParentStreamRef(sim::kModulePluginId, param, &own);
        AEGP_MemHandle name = nullptr, english = nullptr;
        // false asks for the shown name and true for the English one: a control shows its own "QF
        // " name but reads in English as the effect it is built on.
        streams->AEGP_GetStreamName(sim::kModulePluginId, own, false, &name);
        streams->AEGP_GetStreamName(sim::kModulePluginId, own, true, &english);
        read.name = text(name);
        read.english = text(english);
        streams->AEGP_GetStreamType(param, &read.type);
        AEGP_StreamValue2 value{};
        // Read at layer time, so the layer's start of 1 s shifts the keys; the Count check below
        // traces the numbers.
        read.valueResult = streams->AEGP_GetNewStreamValue(sim::kModulePluginId, param, AEGP_LTimeMode_LayerTime,
                                                           &layerOne, false, &value);
        // value.val is copied out only on success, so the NO_DATA row keeps its zeroed value.
        if (read.valueResult == A_Err_NONE) {
            read.value = value.val;
            streams->AEGP_DisposeStreamValue(&value);
        }
        // The parent stream, the parameter stream and then the effect are each disposed before the
        // next effect is fetched.
        streams->AEGP_DisposeStream(own);
        streams->AEGP_DisposeStream(param);
        effects->AEGP_DisposeEffect(effect);
        reads.push_back(read);
    }
    EXPECT_EQ(reads[0].name, "QF Count");
    EXPECT_EQ(reads[0].english, "Slider Control");
    EXPECT_EQ(reads[0].params, 2);
    EXPECT_EQ(reads[0].type, AEGP_StreamType_OneD);
    // Keys at composition times 1 s and 3 s hold 0 and 20; layer time 1 s is composition time 2 s,
    // halfway between them, so the slider reads (0 + 20) / 2 = 10.
    EXPECT_DOUBLE_EQ(reads[0].value.one_d, 10) << "keyed in composition time, read at layer time";
    EXPECT_EQ(reads[1].type, AEGP_StreamType_COLOR);
    EXPECT_DOUBLE_EQ(reads[1].value.color.alpha, 1);
    EXPECT_DOUBLE_EQ(reads[1].value.color.red, 0.25);
    EXPECT_DOUBLE_EQ(reads[1].value.color.blue, 0.75);
    EXPECT_EQ(reads[2].type, AEGP_StreamType_TwoD_SPATIAL);
    EXPECT_DOUBLE_EQ(reads[2].value.two_d.y, 4);
    EXPECT_EQ(reads[3].type, AEGP_StreamType_LAYER_ID);
    EXPECT_EQ(reads[3].value.layer_id, 7u);
    EXPECT_EQ(reads[4].type, AEGP_StreamType_NO_DATA);
    EXPECT_NE(reads[4].valueResult, A_Err_NONE) << "a parameter without a value has none to read";
    // An effect that is not a control keeps its own name, and its "params" of 2 answers as 3
    // parameter streams.
    EXPECT_EQ(reads[5].name, "Blur");
    EXPECT_EQ(reads[5].params, 3);
}

// Each faulty scene must fail with a message holding its expected text, whether reading the text
// or setting the project raises it.
TEST(SceneFileErrorsTest, AFaultyScenesNamesWhatIsWrong) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // The cases cover text that does not parse, an item of no known kind, an unknown parent, a
    // non-number in a vector, a collapsed precomposition that leads back to its own composition,
    // two layers parenting each other by id, and a "layer" key on effects that are not layer
    // controls, named by match name or by "QF " name.
    const Case cases[] = {
        {"{", "scene: "},
        {R"({"items": [{"nothing": 1}]})", "items[0]: an item is a \"comp\", a \"solid\" or a \"footage\""},
        {R"({"items": [{"comp": "A", "layers": [{"parent": "Nobody"}]}]})", "no layer named Nobody"},
        {R"({"items": [{"comp": "A", "layers": [{"position": [1, "x"]}]}]})", "layers[0].position: expected numbers"},
        {R"({"items": [{"comp": "A", "layers": [{"source": "B", "collapse": true}]},
                        {"comp": "B", "layers": [{"source": "A"}]}]})", "contains itself"},
        {R"({"items": [{"comp": "A", "layers": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]}]})",
         "form a loop"},
        {R"({"items": [{"comp": "A", "layers": [{"name": "L", "effects": [
            {"matchName": "Tarnveld.Quillform.Controller", "layer": "L"}]}]}]})",
         "layers[0].effects[0].layer: only a layer control names a layer"},
        {R"({"items": [{"comp": "A", "layers": [{"name": "L", "effects": [
            {"name": "QF Count", "value": 2, "layer": "L"}]}]}]})",
         "only a layer control names a layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A fresh simulator for each case, so one failed scene leaves nothing behind for the next.
        sim::Simulator simulator;
        EXPECT_THAT(qftest::errorOf([&] { simulator.setProject(sim::readSceneText(c.scene)); }),
                    HasSubstr(c.message));
    }
}

// Arrays and objects are read up to the nesting bound, counting the scene's own object.
TEST(SceneFileErrorsTest, NestingIsReadUpToItsBoundAndRefusedPastIt) {
    // Builds a scene whose "note" nests to the given depth counting the outer object: the
    // innermost 0 is wrapped levels - 1 times, so levels 3 with "[" gives {"items": [], "note":
    // [[0]]}, three levels in all.
    const auto nested = [](const std::string& open, const std::string& close, int levels) {
        std::string value = "0";
        for (int level = 1; level < levels; ++level) value = open + value + close;
        return R"({"items": [], "note": )" + value + "}";
    };
    // Arrays and objects are checked separately, each against the same bound.
    for (const auto& [open, close] : {std::pair{"[", "]"}, {R"({"a": )", "}"}}) {
        SCOPED_TRACE(open);
        // At exactly the bound nothing is thrown; one level more is refused with the bound named
        // in the message.
        EXPECT_EQ(qftest::errorOf([&] { sim::readSceneText(nested(open, close, sim::kMaxSceneNesting)); }),
                  "(no error)");
        EXPECT_EQ(qftest::errorOf([&] { sim::readSceneText(nested(open, close, sim::kMaxSceneNesting + 1)); }),
                  "scene: arrays and objects nested more than 64 levels deep");
    }
}

TEST(SceneFootageTest, FootageIsReadFromBesideTheSceneFileAndDrawnPixelForPixel) {
    qf::test::TempFolder folder;
    // A 2 x 2 image, all blue but the last pixel, index 3 in row order, whose four bytes start at
    // 4 * 3.
    std::vector<uint8_t> rgba = qf::test::solidRgba(2, 2, 0, 0, 255);
    rgba[4 * 3 + 0] = 255;  // the bottom-right pixel red
    rgba[4 * 3 + 2] = 0;
    // The image sits in a subfolder and the scene names it by a relative path, which must resolve
    // against the scene file's own folder.
    qf::test::writeFile(folder / "art" / "logo.png", qf::test::encodeImage(2, 2, rgba));
    qf::test::writeFile(folder / "scene.json", std::string(R"({"items": [
        {"footage": "Logo", "file": "art/logo.png"},
        {"comp": "Main", "width": 8, "height": 8, "layers": [{"source": "Logo"}]}]})"));
    sim::Simulator simulator;
    // Loaded from the file's path rather than from text, so the simulator knows the folder to read
    // footage from.
    simulator.loadScene(folder / "scene.json");

    std::vector<sim::Color> pixels;
    // onRender is a callback held by the probe renderer; it captures pixels and simulator by
    // reference, so it is cleared right after the render, before both go out of scope.
    simulator.renderer().useEntries(qftest::ProbeRenderer::entries());
    qftest::ProbeRenderer::onRender = [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        AEGP_RenderLayerContextH context = nullptr;
        canvas->AEGP_GetNthLayerContextToRender(rc, 0, &context);
        // Scale 2 turns the 2 x 2 source into a 4 x 4 texture, the 16 texels checked below.
        A_FloatPoint scale{2, 2};
        A_Matrix3 matrix{};
        AEGP_WorldH texture = nullptr;
        canvas->AEGP_RenderTexture(rc, context, 0, &scale, nullptr, &matrix, &texture);
        // The texture handle is looked up in the host's handle table as a texture to reach its
        // pixels, which are then read row by row.
        auto world = simulator.host().handles.get<sim::WorldPixels>(texture, sim::HandleKind::Texture, "test");
        for (int y = 0; y < world->height; ++y) {
            for (int x = 0; x < world->width; ++x) pixels.push_back(world->get(x, y));
        }
        canvas->AEGP_DisposeTexture(rc, context, texture);
        return A_Err_NONE;
    };
    simulator.render({});
    qftest::ProbeRenderer::onRender = nullptr;
    ASSERT_EQ(pixels.size(), 16u);
    // Texel x, y shows source pixel x / 2, y / 2: texel 15 is 3,3 and texel 10 is 2,2, both from
    // the red source pixel 1,1, while texel 9 is 1,2, from the blue source pixel 0,1.
    EXPECT_EQ(pixels[0].blue, 1.0f);
    EXPECT_EQ(pixels[15].red, 1.0f) << "each source pixel covers 2 x 2 texels";
    EXPECT_EQ(pixels[10].red, 1.0f);
    EXPECT_EQ(pixels[9].blue, 1.0f);
    // The simulator holds no hygiene problems after the load and the render.
    EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
}

// Several render threads ask about one project at once and all get the same answers.
TEST(SceneConcurrencyTest, RenderThreadsReadTheProjectAtOnce) {
    sim::Simulator simulator;
    // Main holds two collapsed 3D copies of Inner, whose solid's position is keyed from 0 s to 10
    // s, so each render time gives different transforms.
    simulator.setProject(sim::readSceneText(R"({"items": [
        {"solid": "Red", "width": 4, "height": 4, "color": [1, 0, 0, 1]},
        {"comp": "Inner", "width": 4, "height": 4, "layers": [
            {"source": "Red", "threeD": true, "position": {"keys": [[0, [0, 0, 0]], [10, [100, 0, 0]]]}}]},
        {"comp": "Main", "width": 64, "height": 64, "layers": [
            {"source": "Inner", "threeD": true, "collapse": true, "rotation": [0, 30, 0]},
            {"source": "Inner", "threeD": true, "collapse": true, "scale": [50, 50, 50]}]}]})"));
    simulator.renderer().useEntries(qftest::ProbeRenderer::entries());
    // Captures nothing, so every thread can call it; each render walks all its layer contexts,
    // asks each one's world transform at the render time, and draws and disposes one texture.
    qftest::ProbeRenderer::onRender = [](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        A_long count = 0;
        canvas->AEGP_GetNumLayersToRender(rc, &count);
        A_Time time{};
        A_Time step{};
        canvas->AEGP_GetCompRenderTime(rc, &time, &step);
        for (A_long n = 0; n < count; ++n) {
            AEGP_RenderLayerContextH context = nullptr;
            canvas->AEGP_GetNthLayerContextToRender(rc, n, &context);
            A_Matrix4 world{};
            canvas->AEGP_GetRenderLayerToWorldXform(rc, context, &time, &world);
            A_FloatPoint scale{1, 1};
            A_Matrix3 matrix{};
            AEGP_WorldH texture = nullptr;
            canvas->AEGP_RenderTexture(rc, context, 0, &scale, nullptr, &matrix, &texture);
            canvas->AEGP_DisposeTexture(rc, context, texture);
        }
        return A_Err_NONE;
    };
    std::vector<std::thread> threads;
    // The vector is sized before any thread starts and each thread writes only its own element, so
    // no two threads touch the same slot; -1 marks a render that never reported.
    std::vector<A_Err> results(8, -1);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            sim::RenderRequest request;
            request.comp = "Main";
            // Times 0 s to 7 s, one per thread, all inside the position keys.
            request.time = {i, 1};
            results[i] = simulator.render(request).result;
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Cleared only after every thread has joined, since until then any of them may still be
    // calling it.
    qftest::ProbeRenderer::onRender = nullptr;
    EXPECT_THAT(results, ::testing::Each(A_Err_NONE));
    // Eight renders, each drawing two layer contexts, make 8 x 2 = 16 textures.
    EXPECT_EQ(simulator.host().calls.count("AEGP_RenderTexture"), 16);
    EXPECT_THAT(simulator.hygieneProblems(), ::testing::IsEmpty());
}

}  // namespace

namespace {

TEST(SceneLightTest, ALightsSettingsAreItsStreams) {
    sim::Simulator simulator;
    // A spot light given every setting the test reads back, and a plain card for the calls that
    // must fail.
    simulator.setProject(sim::readSceneText(R"({"items": [
        {"solid": "Red", "width": 2, "height": 2},
        {"comp": "Main", "width": 10, "height": 10, "layers": [
            {"name": "Spot", "type": "light", "light": {"type": "spot", "color": [1, 0.5, 0.25], "intensity": 150,
             "coneAngle": 40, "coneFeather": 25, "falloff": "smooth", "falloffDistance": 300,
             "castsShadows": true, "shadowDarkness": 60}},
            {"name": "Card", "source": "Red"}]}]})"));
    const auto& layers = simulator.host().project()->itemNamed("Main")->comp.layers;
    SuiteHolder<AEGP_StreamSuite11> streams(simulator.basicSuite());
    SuiteHolder<AEGP_LightSuite3> lights(simulator.basicSuite());
    const AEGP_LayerH spot = sim::LoadedProject::handle(layers[0]);
    const A_Time time{0, 1};
    // Reads one layer stream at composition time 0, with null passed as the last argument.
    auto value = [&](AEGP_LayerH layer, AEGP_LayerStream which, AEGP_StreamVal2& out) {
        return streams->AEGP_GetLayerStreamValue(layer, which, AEGP_LTimeMode_CompTime, &time, false, &out, nullptr);
    };
    AEGP_StreamVal2 v{};
    ASSERT_EQ(value(spot, AEGP_LayerStream_COLOR, v), A_Err_NONE);
    EXPECT_DOUBLE_EQ(v.color.red, 1);
    EXPECT_DOUBLE_EQ(v.color.green, 0.5);
    EXPECT_DOUBLE_EQ(v.color.blue, 0.25);
    // Each numeric setting reads back as a one-dimensional value: the named falloff as 2 and
    // castsShadows true as 1.
    const std::pair<AEGP_LayerStream, double> expected[] = {
        {AEGP_LayerStream_INTENSITY, 150}, {AEGP_LayerStream_CONE_ANGLE, 40},
        {AEGP_LayerStream_CONE_FEATHER, 25}, {AEGP_LayerStream_LIGHT_FALLOFF_TYPE, 2},
        {AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE, 300}, {AEGP_LayerStream_CASTS_SHADOWS, 1},
        {AEGP_LayerStream_SHADOW_DARKNESS, 60}};
    for (const auto& [stream, number] : expected) {
        SCOPED_TRACE(stream);
        ASSERT_EQ(value(spot, stream, v), A_Err_NONE);
        EXPECT_DOUBLE_EQ(v.one_d, number);
    }
    // Starts at -1 so a call that writes nothing cannot pass as a spot.
    AEGP_LightType type = -1;
    EXPECT_EQ(lights->AEGP_GetLightType(spot, &type), A_Err_NONE);
    EXPECT_EQ(type, AEGP_LightType_SPOT);

    // A card has no light streams and no light type: the host answers an error, on record.
    const AEGP_LayerH card = sim::LoadedProject::handle(layers[1]);
    EXPECT_NE(value(card, AEGP_LayerStream_INTENSITY, v), A_Err_NONE);
    EXPECT_NE(lights->AEGP_GetLightType(card, &type), A_Err_NONE);
    // Exactly the two failed card calls are on record, so the spot's reads above recorded none.
    EXPECT_EQ(simulator.host().calls.problems().size(), 2u);
}

}  // namespace
