// The simulated host's answers about a project, pinned: a module's frame is only as right as
// the host it is tested against. Each test asks the host as a plug-in would, through the
// suites it acquires.
#include <cmath>
#include <thread>

#include "host/SuiteHolder.h"
#include "hostapi/camera_suite.h"
#include "hostapi/canvas_suite.h"
#include "hostapi/composite_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/stream_suite.h"
#include "hostapi/world_suite.h"
#include "simulator/core/HostErrors.h"
#include "simulator/project/SceneBuilder.h"
#include "support/ModuleFixture.h"
#include "support/ProbeRenderer.h"

namespace {

using qf::SuiteHolder;
using qftest::ProbeRenderer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Point = std::array<double, 4>;

// Multiplies p as a row vector by m, so out[j] is the sum over k of p[k] × m[k][j] and the fourth
// row of m carries the translation. A point with w = 1 picks that row up. A direction with w = 0,
// as in the last test, is only turned and scaled.
Point transform(const A_Matrix4& m, Point p) {
    Point out{};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) out[j] += p[k] * m.mat[k][j];
    }
    return out;
}

// Matches when each of the four components lies within 1e-9 of the expected one. The tolerance
// absorbs rounding from the sines and cosines of the rotations.
MATCHER_P(NearPoint, expected, "") {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(arg[i] - expected[i]) > 1e-9) return false;
    }
    return true;
}

// Renders `comp` with the test's own renderer running `probe` inside the call.
sim::RenderOutcome probeRender(sim::Simulator& simulator, const std::string& comp, A_Time time,
                               std::function<void(const PR_InData&, PR_RenderContextH)> probe,
                               AEGP_WorldType depth = AEGP_WorldType_8) {
    // Each render is pointed at the probe renderer's entry points, so the simulator calls back
    // into ProbeRenderer::onRender during the frame.
    simulator.renderer().useEntries(ProbeRenderer::entries());
    // The hook captures `probe` by reference, and `probe` is this function's parameter. Clearing
    // the hook after the render keeps the static from pointing at it once this function returns.
    ProbeRenderer::onRender = [&](const PR_InData& in, PR_RenderContextH context) {
        probe(in, context);
        // The probe itself cannot fail the render. Any host error shows in the outcome or in what
        // the probe records.
        return A_Err_NONE;
    };
    sim::RenderRequest request;
    request.comp = comp;
    request.time = time;
    request.depth = depth;
    // By the time the outcome comes back, the probe has run and filled whatever it captures.
    sim::RenderOutcome outcome = simulator.render(request);
    ProbeRenderer::onRender = nullptr;
    return outcome;
}

class ProjectAnswersTest : public qftest::ModuleFixture {
protected:
    // Tests that set ProbeRenderer::onRender directly, such as the transfer and progress tests,
    // leave it set. Clearing it here keeps their lambdas, which capture the test's locals, from
    // reaching a later test.
    ~ProjectAnswersTest() override { ProbeRenderer::onRender = nullptr; }

    // Looks the composition up by name and takes the layer at `index`, in the order the builder
    // added the layers, so index 0 is the first layer() call. at() throws on an index past the
    // end. The item must exist, because its result is dereferenced.
    AEGP_LayerH layerAt(const std::string& comp, A_long index) {
        const sim::Item* item = host().project()->itemNamed(comp);
        return sim::LoadedProject::handle(item->comp.layers.at(index));
    }

    sim::RenderOutcome probe(const std::string& comp, A_Time time,
                             std::function<void(const PR_InData&, PR_RenderContextH)> probe,
                             AEGP_WorldType depth = AEGP_WorldType_8) {
        // Forwards to the free function with the fixture's simulator. The free form is also used
        // by a test that owns its own simulator.
        return probeRender(simulator, comp, time, std::move(probe), depth);
    }
};

TEST_F(ProjectAnswersTest, LayerToWorldIsAnchorScaleRotationPositionThenEachParent) {
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 1920, 1080);
    sim::LayerBuilder child = main.layer("Child").threeD();
    sim::LayerBuilder parent = main.layer("Parent").threeD().position({{1000, 0, 0}}).rotation(0, 90, 0);
    // The anchor (10, 20, 0) is subtracted first, so the anchor point lands on the position (100,
    // 50, 0) before the parent's turn and shift are applied.
    child.anchor({{10, 20, 0}}).scale({{200, 200, 100}}).rotation(0, 0, 90).position({{100, 50, 0}}).parent(parent);
    simulator.setProject(scene.project());

    SuiteHolder<AEGP_LayerSuite15> layers(simulator.basicSuite());
    A_Matrix4 m{};
    // Time zero at 24 per second. Nothing here is keyed, so any time would give the same matrix.
    const A_Time time{0, 24};
    // Index 0 is Child, the first layer added. Its matrix includes Parent's through the parent()
    // link.
    ASSERT_EQ(layers->AEGP_GetLayerToWorldXform(layerAt("Main", 0), &time, &m), A_Err_NONE);
    // The anchor point lands on the position, in the parent's space: turned 90 degrees about
    // y (x toward -z) and moved by the parent's position.
    EXPECT_THAT(transform(m, {10, 20, 0, 1}), NearPoint(Point{1000, 50, -100, 1}));
    // One pixel right of the anchor: doubled, turned 90 degrees about z (down the screen).
    EXPECT_THAT(transform(m, {11, 20, 0, 1}), NearPoint(Point{1000, 52, -100, 1}));

    // Parent alone: 90 degrees about y takes +z to +x, so (0, 0, 1) becomes (1, 0, 0), and the
    // position adds 1000 to x, giving (1001, 0, 0). No anchor was set on Parent, and the expected
    // point assumes none is subtracted.
    A_Matrix4 alone{};
    ASSERT_EQ(layers->AEGP_GetLayerToWorldXform(layerAt("Main", 1), &time, &alone), A_Err_NONE);
    EXPECT_THAT(transform(alone, {0, 0, 1, 1}), NearPoint(Point{1001, 0, 0, 1}));
}

TEST_F(ProjectAnswersTest, StreamsAreKeyedInCompositionTimeAndLayerTimeGoesByStartAndStretch) {
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    sim::Property moving;
    // Keys sit at composition 1 s (x = 0) and 3 s (x = 100). The layer starts at 1 s, is stretched
    // by 2, and spans 1 s to 5 s.
    moving.keys = {{1.0, {0, 0, 0}}, {3.0, {100, 0, 0}}};
    main.layer("Mover").threeD().start(1.0).stretch(2.0).span(1.0, 5.0).position(moving);
    simulator.setProject(scene.project());

    SuiteHolder<AEGP_LayerSuite15> layers(simulator.basicSuite());
    SuiteHolder<AEGP_StreamSuite11> streams(simulator.basicSuite());
    AEGP_LayerH mover = layerAt("Main", 0);
    AEGP_StreamVal2 value{};
    // 48/24 = 2 s of composition time, halfway between the keys, so the interpolated x is 50.
    const A_Time compTwo{48, 24};
    ASSERT_EQ(streams->AEGP_GetLayerStreamValue(mover, AEGP_LayerStream_POSITION, AEGP_LTimeMode_CompTime,
                                                &compTwo, false, &value, nullptr), A_Err_NONE);
    EXPECT_DOUBLE_EQ(value.three_d.x, 50);
    // Layer time 1.5 is composition time 1 + 1.5 x 2 = 4: past the last key.
    const A_Time layerOneAndHalf{3, 2};
    ASSERT_EQ(streams->AEGP_GetLayerStreamValue(mover, AEGP_LayerStream_POSITION, AEGP_LTimeMode_LayerTime,
                                                &layerOneAndHalf, false, &value, nullptr), A_Err_NONE);
    EXPECT_DOUBLE_EQ(value.three_d.x, 100);

    A_Time layerTime{};
    // Composition 2 s is (2 − 1) / 2 = 0.5 s of layer time. The check compares value × 2 with
    // scale, so it holds whatever scale the host picks.
    ASSERT_EQ(layers->AEGP_ConvertCompToLayerTime(mover, &compTwo, &layerTime), A_Err_NONE);
    EXPECT_EQ(layerTime.value * 2, static_cast<A_long>(layerTime.scale)) << "composition 2 s is layer 0.5 s";
    A_Boolean active = false;
    // 5/1 = 5 s is the end of the span. The test expects the out point itself to be outside the
    // layer.
    const A_Time compFive{5, 1};
    // The return codes of both calls go unchecked. Only the flag each one writes is tested.
    layers->AEGP_IsVideoActive(mover, AEGP_LTimeMode_CompTime, &compTwo, &active);
    EXPECT_TRUE(active);
    layers->AEGP_IsVideoActive(mover, AEGP_LTimeMode_CompTime, &compFive, &active);
    EXPECT_FALSE(active) << "the out point is not in";
}

// Contexts: the bottom layer first; collapsed precompositions give their inner layers
// (through every level), with the top-level layer kept; lights, cameras, nulls and guides
// give none; a precomposition that is not collapsed, or has effects, gives one.
TEST_F(ProjectAnswersTest, LayerContextsExpandCollapsedPrecompositionsFromTheBottomUp) {
    sim::SceneBuilder scene;
    // Layers added first sit on top. So "solid", added last in Main, is the bottom layer and its
    // context comes first.
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    sim::CompBuilder deep = scene.comp("Deep", 10, 10);
    deep.layer("d").source("Red").threeD();
    sim::CompBuilder inner = scene.comp("Inner", 10, 10);
    inner.layer("a").source("Red").threeD();
    // Deep is collapsed inside Inner, so Deep's layer d reaches Main's list from two levels down.
    inner.layer("b").source("Deep").threeD().collapse();
    inner.layer("inner light").light(sim::LightType::Point);
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    main.layer("camera").camera();
    main.layer("light").light(sim::LightType::Spot);
    main.layer("null").source("Red").null();
    main.layer("guide").source("Red").guide();
    // Expands into Inner's layers from the bottom up: the light gives no context, b gives Deep's
    // d, and then comes a. Both report "collapsed" as their top layer, not b.
    main.layer("collapsed").source("Inner").threeD().collapse();
    // Not collapsed, so Inner arrives as one context whose layer and top layer are both "flat".
    main.layer("flat").source("Inner").threeD();
    // Collapsed but carrying an effect control, so this layer also stays a single context.
    main.layer("with effect").source("Inner").threeD().collapse().control("Blur", {{1}});
    main.layer("solid").source("Red");
    simulator.setProject(scene.project());

    std::vector<std::string> contexts;
    const sim::RenderOutcome outcome = probe("Main", {0, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        SuiteHolder<AEGP_LayerSuite15> layers(in.pica_basicP);
        A_long count = 0;
        canvas->AEGP_GetNumLayersToRender(rc, &count);
        // Each context's own layer and its top-level layer are named through the project's handle
        // lookup, giving strings such as "d under collapsed".
        for (A_long n = 0; n < count; ++n) {
            AEGP_RenderLayerContextH context = nullptr;
            AEGP_LayerH layer = nullptr, top = nullptr;
            canvas->AEGP_GetNthLayerContextToRender(rc, n, &context);
            canvas->AEGP_GetLayerFromLayerContext(rc, context, &layer);
            canvas->AEGP_GetTopLayerFromLayerContext(rc, context, &top);
            contexts.push_back(host().project()->layer(layer)->name + " under " +
                               host().project()->layer(top)->name);
        }
    });
    EXPECT_EQ(outcome.result, A_Err_NONE);
    EXPECT_THAT(contexts, ElementsAre("solid under solid", "with effect under with effect", "flat under flat",
                                      "d under collapsed", "a under collapsed"));
}

TEST_F(ProjectAnswersTest, AContextsWorldOpacityActivityAndTimeGoThroughEveryLevel) {
    sim::SceneBuilder scene;
    scene.solid("Red", 10, 10, {1, 0, 0, 1});
    sim::CompBuilder deep = scene.comp("Deep", 10, 10);
    // d sits at x = 1 in Deep and shows only from 0 s to 1 s of Deep's time.
    deep.layer("d").source("Red").threeD().anchor({{0, 0, 0}}).position({{1, 0, 0}}).span(0, 1);
    sim::CompBuilder inner = scene.comp("Inner", 10, 10);
    inner.layer("a").source("Red").threeD().span(0, 1);
    // b moves Deep 10 to the right, halves its opacity, and remaps Deep's time to a fixed 0.5 s.
    inner.layer("b").source("Deep").threeD().collapse().anchor({{0, 0, 0}}).position({{10, 0, 0}})
        .opacity({{50}}).timeRemap({{0.5}});
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    // The outer layer doubles everything, moves it 100 to the right, halves the opacity again, and
    // starts 1 s into Main.
    main.layer("outer").source("Inner").threeD().collapse().anchor({{0, 0, 0}}).position({{100, 0, 0}})
        .scale({{200, 200, 200}})
        .opacity({{50}}).start(1.0);
    simulator.setProject(scene.project());

    struct Seen {
        std::string layer;
        Point origin;
        double opacity;
        bool active;
        A_Time layerTime;
    };
    std::vector<Seen> seen;
    probe("Main", {3, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        const A_Time time{3, 1};
        // Only two contexts are read. Inner's bottom-up order puts b's d before a, and Inner holds
        // nothing else.
        for (A_long n = 0; n < 2; ++n) {
            AEGP_RenderLayerContextH context = nullptr;
            AEGP_LayerH layer = nullptr;
            canvas->AEGP_GetNthLayerContextToRender(rc, n, &context);
            canvas->AEGP_GetLayerFromLayerContext(rc, context, &layer);
            Seen s{host().project()->layer(layer)->name, {}, 0, false, {}};
            A_Matrix4 world{};
            A_Boolean active = false;
            // The return codes of these four calls go unchecked. A failure would show up as the
            // zeroed defaults in Seen.
            canvas->AEGP_GetRenderLayerToWorldXform(rc, context, &time, &world);
            canvas->AEGP_GetRenderOpacity(rc, context, &time, &s.opacity);
            canvas->AEGP_IsRenderLayerActive(rc, context, &time, &active);
            canvas->AEGP_MapCompToLayerTime(rc, context, &time, &s.layerTime);
            // With every anchor at zero, only positions and scales move the layer-space origin, so
            // it shows where the chained transforms put the layer.
            s.origin = transform(world, {0, 0, 0, 1});
            s.active = active;
            seen.push_back(s);
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    // d: its own position, then b's, then the outer layer's scale and position.
    EXPECT_EQ(seen[0].layer, "d");
    // d's position 1 plus b's position 10, doubled by outer's 200% scale, plus outer's 100, gives
    // 122.
    EXPECT_THAT(seen[0].origin, NearPoint(Point{100 + 2 * (10 + 1), 0, 0, 1}));
    // Opacity comes back as a fraction: d's own 100% × b's 50% × outer's 50% = 0.25.
    EXPECT_DOUBLE_EQ(seen[0].opacity, 0.25);
    // Outer starts at 1 s: Inner is at 2 s; b is remapped to 0.5 s of Deep, where d shows.
    EXPECT_TRUE(seen[0].active);
    EXPECT_DOUBLE_EQ(static_cast<double>(seen[0].layerTime.value) / seen[0].layerTime.scale, 0.5);
    EXPECT_EQ(seen[1].layer, "a");
    // a lies directly in Inner, so only outer's 50% applies.
    EXPECT_DOUBLE_EQ(seen[1].opacity, 0.5);
    EXPECT_FALSE(seen[1].active) << "Inner's 2 s is past a's out point";
    // a starts at 0 in Inner, so Inner's 2 s is also a's 2 s.
    EXPECT_DOUBLE_EQ(static_cast<double>(seen[1].layerTime.value) / seen[1].layerTime.scale, 2.0);
}

}  // namespace

namespace {

// The layer's own content, rendered by the host into a texture at a scale, with the matrix
// from texture pixels to layer space.
struct Texture {
    // What AEGP_RenderTexture returned, kept even when no world came back.
    A_Err result = A_Err_NONE;
    // True only when the host handed out a world. A layer with nothing to draw gives no world and
    // no error.
    bool made = false;
    int width = 0, height = 0;
    // Maps texture pixels to layer space, with the translation in the last row, as in transform()
    // above.
    A_Matrix3 matrix{};
    // Copied row by row, so pixel (x, y) is at index y × width + x.
    std::vector<sim::Color> pixels;
};

class RenderTextureTest : public ProjectAnswersTest {
protected:
    // Within one probe render at time zero, renders a texture of every layer context at the given
    // scale. Each one is copied out before the render returns.
    std::vector<Texture> texturesOf(const std::string& comp, double scaleX, double scaleY,
                                    AEGP_WorldType depth = AEGP_WorldType_8) {
        std::vector<Texture> out;
        probe(comp, {0, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
            SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
            SuiteHolder<AEGP_WorldSuite3> worlds(in.pica_basicP);
            A_long count = 0;
            canvas->AEGP_GetNumLayersToRender(rc, &count);
            for (A_long n = 0; n < count; ++n) {
                AEGP_RenderLayerContextH context = nullptr;
                canvas->AEGP_GetNthLayerContextToRender(rc, n, &context);
                Texture t;
                A_FloatPoint scale{scaleX, scaleY};
                AEGP_WorldH world = nullptr;
                t.result = canvas->AEGP_RenderTexture(rc, context, AEGP_RenderHints_NONE, &scale, nullptr,
                                                      &t.matrix, &world);
                if (world != nullptr) {
                    t.made = true;
                    A_long w = 0, h = 0;
                    worlds->AEGP_GetSize(world, &w, &h);
                    t.width = w;
                    t.height = h;
                    // The pixels are read through the simulator's handle table as sim::Color
                    // values, whatever the world's depth.
                    auto pixels = host().handles.get<sim::WorldPixels>(world, sim::HandleKind::Texture, "test");
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) t.pixels.push_back(pixels->get(x, y));
                    }
                    // Each texture is disposed inside the call. An undisposed one is reported as a
                    // hygiene problem, as the handles test below checks.
                    canvas->AEGP_DisposeTexture(rc, context, world);
                }
                out.push_back(t);
            }
        }, depth);
        return out;
    }
};

TEST_F(RenderTextureTest, ASolidFillsATextureOfTheScaledSizeWithItsMatrixBackToLayerSpace) {
    sim::SceneBuilder scene;
    scene.solid("Red", 4, 2, {1, 0, 0, 0.5});
    scene.comp("Main", 100, 100).layer("solid").source("Red");
    simulator.setProject(scene.project());

    // A 4 × 2 solid at scale (2, 1.5) gives an 8 × 3 texture. The matrix's diagonal undoes that
    // scale: 1/2 and 1/1.5 = 2/3.
    const std::vector<Texture> textures = texturesOf("Main", 2, 1.5);
    ASSERT_EQ(textures.size(), 1u);
    const Texture& t = textures[0];
    ASSERT_TRUE(t.made);
    EXPECT_EQ(t.width, 8);
    EXPECT_EQ(t.height, 3);
    EXPECT_DOUBLE_EQ(t.matrix.mat[0][0], 0.5);
    EXPECT_DOUBLE_EQ(t.matrix.mat[1][1], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(t.matrix.mat[2][2], 1);
    // The translation in the last row is zero, so texture pixel (0, 0) is layer pixel (0, 0).
    EXPECT_DOUBLE_EQ(t.matrix.mat[2][0], 0);
    // With straight alpha, red stays 1 instead of being premultiplied to 0.5. 0.5 × 255 = 127.5
    // has no exact 8-bit value, hence the one-step tolerance.
    for (const sim::Color& c : t.pixels) {
        EXPECT_EQ(c.red, 1.0f);
        EXPECT_NEAR(c.alpha, 0.5f, 1.0f / 255);  // straight alpha, 8 bits
    }
}

TEST_F(RenderTextureTest, APrecompositionIsDrawnFlatAndALayerWithoutSourceGivesNoTexture) {
    sim::SceneBuilder scene;
    scene.solid("Red", 2, 2, {1, 0, 0, 1}).solid("Blue", 4, 4, {0, 0, 1, 1});
    sim::CompBuilder inner = scene.comp("Inner", 4, 4);
    // Red is 2 × 2, anchored at its corner and placed at x = 2, so it covers columns 2 and 3 of
    // rows 0 and 1 of Inner's 4 × 4. Blue covers everything.
    inner.layer("red").source("Red").anchor({{0, 0, 0}}).position({{2, 0, 0}}).opacity({{50}});
    inner.layer("blue").source("Blue").anchor({{0, 0, 0}}).position({{0, 0, 0}});
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    main.layer("text").text();
    // Not collapsed, so Inner is drawn flat into one texture of Inner's size.
    main.layer("flat").source("Inner");
    simulator.setProject(scene.project());

    // 32-bit floats make the half-opacity mix exact: red 0.5 over blue gives blue 1 × (1 − 0.5) =
    // 0.5.
    const std::vector<Texture> textures = texturesOf("Main", 1, 1, AEGP_WorldType_32);
    ASSERT_EQ(textures.size(), 2u);
    // The text layer was added first, so it sits on top and comes second in bottom-up order.
    const Texture& flat = textures[0];
    ASSERT_TRUE(flat.made);
    ASSERT_EQ(flat.width, 4);
    // Top right quarter: red at half opacity over blue; elsewhere blue.
    const sim::Color topRight = flat.pixels[0 * 4 + 3];
    EXPECT_FLOAT_EQ(topRight.red, 0.5f);
    EXPECT_FLOAT_EQ(topRight.blue, 0.5f);
    EXPECT_FLOAT_EQ(topRight.alpha, 1.0f);
    // Index 3 × 4 + 0 is pixel (0, 3), which only blue covers.
    const sim::Color bottomLeft = flat.pixels[3 * 4 + 0];
    EXPECT_FLOAT_EQ(bottomLeft.red, 0.0f);
    EXPECT_FLOAT_EQ(bottomLeft.blue, 1.0f);
    EXPECT_EQ(textures[1].result, A_Err_NONE);
    EXPECT_FALSE(textures[1].made) << "a text layer has nothing the host draws here";
}

TEST_F(ProjectAnswersTest, TransferRectCompositesStraightAlphaOverTheDestinationAndKeepsRowPadding) {
    sim::SceneBuilder scene;
    // Main is 3 × 2 and filled with opaque blue, with rows padded by 8 bytes. The source's two
    // pixels go to (1, 1) and (2, 1).
    scene.comp("Main", 3, 2);
    simulator.setProject(scene.project());
    simulator.renderer().useEntries(ProbeRenderer::entries());
    ProbeRenderer::onRender = [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        SuiteHolder<AEGP_WorldSuite3> worlds(in.pica_basicP);
        SuiteHolder<AEGP_CompositeSuite4> composite(in.pica_basicP);
        AEGP_CompH comp = nullptr;
        AEGP_WorldH destination = nullptr, source = nullptr;
        canvas->AEGP_GetCompToRender(rc, &comp);
        canvas->AEGP_GetCompDestinationBuffer(rc, comp, &destination);
        // A 2 × 1 8-bit world made by the plug-in, disposed again before the hook returns.
        worlds->AEGP_New(sim::kModulePluginId, AEGP_WorldType_8, 2, 1, &source);
        PF_Pixel8* base = nullptr;
        worlds->AEGP_GetBaseAddr8(source, &base);
        // PF_Pixel8 is ordered alpha, red, green, blue, so this pixel is alpha 128 with full red.
        base[0] = {128, 255, 0, 0};  // half-transparent red
        base[1] = {0, 0, 255, 0};    // transparent: leaves the destination as it is
        PF_EffectWorld from{}, to{};
        worlds->AEGP_FillOutPFEffectWorld(source, &from);
        worlds->AEGP_FillOutPFEffectWorld(destination, &to);
        // A_Rect is ordered left, top, right, bottom, so this covers the whole 2 × 1 source.
        const A_Rect rect{0, 0, 2, 1};
        const PF_CompositeMode mode{PF_Xfer_IN_FRONT, 3141, 255, false};
        const A_Err err = composite->AEGP_TransferRect(PF_Quality_HI, PF_MF_Alpha_STRAIGHT, PF_Field_FRAME, &rect,
                                                       &from, &mode, nullptr, nullptr, 1, 1, &to);
        worlds->AEGP_Dispose(source);
        return err;
    };
    sim::RenderRequest request;
    request.comp = "Main";
    request.rowPadding = 8;
    request.destinationFill = {0, 0, 1, 1};
    const sim::RenderOutcome outcome = simulator.render(request);
    ASSERT_EQ(outcome.result, A_Err_NONE);
    const sim::WorldPixels& out = outcome.destination;
    // 3 pixels × 4 bytes plus 8 bytes of padding gives 20 bytes per row.
    EXPECT_EQ(out.rowBytes, 3 * 4 + 8u);
    const sim::Color mixed = out.get(1, 1);
    // Straight red at alpha 128 over blue gives red 128/255 and blue (255 − 128)/255 = 127/255,
    // and alpha stays 1.
    EXPECT_NEAR(mixed.red, 128 / 255.0, 1.0 / 255);
    EXPECT_NEAR(mixed.blue, 127 / 255.0, 1.0 / 255);
    EXPECT_EQ(mixed.alpha, 1.0f);
    EXPECT_EQ(out.get(2, 1).blue, 1.0f) << "a transparent source pixel changes nothing";
    EXPECT_EQ(out.get(0, 0).blue, 1.0f);
    // Bytes 12 to 19 of each row are padding and must still be zero after the transfer.
    for (int y = 0; y < out.height; ++y) {
        for (size_t pad = 12; pad < out.rowBytes; ++pad) EXPECT_EQ(out.bytes[y * out.rowBytes + pad], 0);
    }
}

TEST_F(ProjectAnswersTest, EveryWorldTheHostMakesHasRowsLongerThanItsPixels) {
    sim::SceneBuilder scene;
    scene.solid("Red", 4, 2, {1, 0, 0, 1});
    scene.comp("Main", 6, 3).layer("solid").source("Red");
    simulator.setProject(scene.project());
    // One render per depth. The destination, a world the plug-in makes, and a layer's texture must
    // each have rowBytes greater than width × pixel size.
    for (const AEGP_WorldType depth : {AEGP_WorldType_8, AEGP_WorldType_16, AEGP_WorldType_32}) {
        SCOPED_TRACE(depth);
        probe("Main", {0, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
            SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
            SuiteHolder<AEGP_WorldSuite3> worlds(in.pica_basicP);
            // A failed ASSERT inside this lambda returns from the lambda only, so the checks after
            // the call still run.
            const auto expectPadded = [&](AEGP_WorldH world, const char* what) {
                A_long width = 0, height = 0;
                A_u_long rowBytes = 0;
                ASSERT_EQ(worlds->AEGP_GetSize(world, &width, &height), A_Err_NONE) << what;
                ASSERT_EQ(worlds->AEGP_GetRowBytes(world, &rowBytes), A_Err_NONE) << what;
                // pixelSize(depth) is the byte size of one pixel at this depth, so strictly more
                // bytes per row means the row is padded.
                EXPECT_GT(rowBytes, static_cast<size_t>(width) * sim::WorldPixels::pixelSize(depth)) << what;
            };
            AEGP_CompH comp = nullptr;
            AEGP_WorldH destination = nullptr, made = nullptr, texture = nullptr;
            canvas->AEGP_GetCompToRender(rc, &comp);
            canvas->AEGP_GetCompDestinationBuffer(rc, comp, &destination);
            expectPadded(destination, "the destination");
            worlds->AEGP_New(sim::kModulePluginId, depth, 5, 2, &made);
            expectPadded(made, "a world the plug-in makes");
            // The made world and the texture are both given back before the call ends, which the
            // empty hygiene list at the end expects.
            worlds->AEGP_Dispose(made);
            AEGP_RenderLayerContextH context = nullptr;
            canvas->AEGP_GetNthLayerContextToRender(rc, 0, &context);
            A_FloatPoint scale{1, 1};
            A_Matrix3 matrix{};
            canvas->AEGP_RenderTexture(rc, context, AEGP_RenderHints_NONE, &scale, nullptr, &matrix, &texture);
            expectPadded(texture, "a layer's texture");
            canvas->AEGP_DisposeTexture(rc, context, texture);
        }, depth);
    }
    // Across all three renders, no problem may be recorded.
    EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
}

TEST_F(ProjectAnswersTest, ProgressIsRecordedAndTheChosenReportAnswersCancelled) {
    sim::SceneBuilder scene;
    scene.comp("Main", 10, 10);
    simulator.setProject(scene.project());
    simulator.renderer().useEntries(ProbeRenderer::entries());
    ProbeRenderer::onRender = [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        // Reports 0/3, 1/3 and 2/3, stopping at the first answer that is not A_Err_NONE and
        // returning that code from the render.
        for (A_long done = 0; done < 3; ++done) {
            if (A_Err err = canvas->AEGP_ReportArtisanProgress(rc, done, 3)) return err;
        }
        return A_Err_NONE;
    };
    sim::RenderRequest request;
    // The second report, done = 1, is answered with cancellation, and that code becomes the
    // outcome's result.
    request.cancelAtProgress = 2;
    const sim::RenderOutcome outcome = simulator.render(request);
    EXPECT_EQ(outcome.result, sim::kHostErrorCancelled);
    // Both reports are recorded, the cancelling one included. The third report is never made.
    ASSERT_EQ(outcome.progress.size(), 2u);
    EXPECT_EQ(outcome.progress[1].done, 1);
    EXPECT_EQ(outcome.progress[1].total, 3);
}

// What a render call hands out ends with it; what the module makes it must give back.
TEST(RenderCallHandlesTest, TheRenderCallsHandlesEndWithItAndUndisposedTexturesAreReported) {
    // Owns its own simulator rather than the fixture's, so the hygiene list holds exactly the
    // problems this test causes.
    sim::Simulator simulator;
    sim::SceneBuilder scene;
    scene.solid("Red", 2, 2, {1, 0, 0, 1});
    scene.comp("Main", 10, 10).layer("solid").source("Red");
    simulator.setProject(scene.project());
    AEGP_RenderLayerContextH kept = nullptr;
    PR_RenderContextH keptCall = nullptr;
    SPBasicSuite* keptBasic = nullptr;
    probeRender(simulator, "Main", {0, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CanvasSuite14> canvas(in.pica_basicP);
        canvas->AEGP_GetNthLayerContextToRender(rc, 0, &kept);
        A_FloatPoint scale{1, 1};
        A_Matrix3 matrix{};
        AEGP_WorldH texture = nullptr;
        canvas->AEGP_RenderTexture(rc, kept, 0, &scale, nullptr, &matrix, &texture);  // never disposed
        keptCall = rc;
        keptBasic = in.pica_basicP;
    });
    {
        // This suite comes from the simulator's own basic suite, which is still live. Only the
        // render's handles have ended.
        SuiteHolder<AEGP_CanvasSuite14> canvas(simulator.basicSuite());
        AEGP_LayerH layer = nullptr;
        // The render context and the layer context are both stale, so this one call produces two
        // problems.
        EXPECT_NE(canvas->AEGP_GetLayerFromLayerContext(keptCall, kept, &layer), A_Err_NONE);
    }
    const void* table = nullptr;
    // The render call's basic suite has itself ended, so even acquiring a suite through it fails.
    EXPECT_NE(keptBasic->AcquireSuite("AEGP Canvas Suite", 14, &table), A_Err_NONE);
    EXPECT_THAT(simulator.hygieneProblems(),
                ElementsAre("AcquireSuite of AEGP Canvas Suite through the basic suite of render 1, which has returned",
                            "AEGP_GetLayerFromLayerContext was given a render context (render 1) that has already ended",
                            "AEGP_GetLayerFromLayerContext was given a layer context (layer context 0 of render 1) "
                            "that has already ended",
                            "not disposed: texture (texture of layer 1 (render 1))"));
}

}  // namespace

namespace {

TEST_F(ProjectAnswersTest, MessagesThroughTheInDataAreKeptWithTheirCaller) {
    sim::SceneBuilder scene;
    scene.comp("Main", 4, 4);
    simulator.setProject(scene.project());
    const sim::RenderOutcome outcome = probe("Main", {0, 1}, [](const PR_InData& in, PR_RenderContextH) {
        // The message goes out through the in-data's msg_func. It is stored with this render's
        // caller, its error code 1 and its text, and counted as one msg_func call.
        in.msg_func(1, "Environment lights are unsupported.");
    });
    ASSERT_EQ(host().rendererMessages.size(), 1u);
    EXPECT_EQ(host().rendererMessages[0].caller, outcome.caller);
    EXPECT_EQ(host().rendererMessages[0].error, 1);
    EXPECT_EQ(host().rendererMessages[0].message, "Environment lights are unsupported.");
    EXPECT_EQ(host().calls.count("msg_func"), 1);
}

}  // namespace

namespace {

TEST_F(ProjectAnswersTest, TheCameraIsTheTopmostActiveOneAndADefaultCameraStandsBackByItsZoom) {
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 1000, 500);
    // "late" is added first, so it is the topmost camera, but it is active only from 2 s. At 0 s
    // the camera is "main"; at 3 s it is "late".
    main.layer("late").camera().span(2, 10);
    main.layer("main").camera().zoom({{800}});
    scene.comp("Empty", 1800, 100);
    scene.comp("Set", 100, 100).cameraDistance(1234);
    simulator.setProject(scene.project());

    std::vector<std::string> cameras;
    for (const A_Time time : {A_Time{0, 1}, A_Time{3, 1}}) {
        probe("Main", time, [&](const PR_InData& in, PR_RenderContextH rc) {
            SuiteHolder<AEGP_CameraSuite2> camera(in.pica_basicP);
            SuiteHolder<AEGP_LayerSuite15> layers(in.pica_basicP);
            AEGP_LayerH layer = nullptr;
            camera->AEGP_GetCamera(rc, &time, &layer);
            A_Matrix4 world{};
            layers->AEGP_GetLayerToWorldXform(layer, &time, &world);
            const Point origin = transform(world, {0, 0, 0, 1});
            cameras.push_back(host().project()->layer(layer)->name + " at " + std::to_string(origin[0]) + "," +
                              std::to_string(origin[1]) + "," + std::to_string(origin[2]));
        });
    }
    // "main" stands at the centre (500, 250) of the 1000 × 500 composition, 800 back, which is its
    // zoom.
    EXPECT_THAT(cameras, ElementsAre("main at 500.000000,250.000000,-800.000000",
                                     "late at 500.000000,250.000000,-1000.000000"));

    probe("Empty", {0, 1}, [&](const PR_InData& in, PR_RenderContextH rc) {
        SuiteHolder<AEGP_CameraSuite2> camera(in.pica_basicP);
        // Starts non-null, so the check proves the call wrote null for a composition with no
        // camera.
        AEGP_LayerH layer = reinterpret_cast<AEGP_LayerH>(1);
        const A_Time time{0, 1};
        camera->AEGP_GetCamera(rc, &time, &layer);
        EXPECT_EQ(layer, nullptr);
    });
    SuiteHolder<AEGP_CameraSuite2> camera(simulator.basicSuite());
    A_FpLong distance = 0;
    // Without a camera, the host still answers a distance. Set's cameraDistance replaces the
    // default.
    camera->AEGP_GetDefaultCameraDistanceToImagePlane(
        sim::LoadedProject::handle(host().project()->itemNamed("Empty")->comp), &distance);
    EXPECT_DOUBLE_EQ(distance, 2500);
    camera->AEGP_GetDefaultCameraDistanceToImagePlane(
        sim::LoadedProject::handle(host().project()->itemNamed("Set")->comp), &distance);
    EXPECT_DOUBLE_EQ(distance, 1234);
}

}  // namespace

namespace {

// Cameras and lights are 3D layers whatever their switch says: they turn about every axis.
TEST_F(ProjectAnswersTest, CamerasAndLightsTurnInThreeDimensionsWithoutTheirSwitch) {
    sim::SceneBuilder scene;
    sim::CompBuilder main = scene.comp("Main", 100, 100);
    // threeD is switched off through get() after the builder calls. The flags read below still
    // report 3D.
    main.layer("Camera").camera().position({{0, 0, 0, 0}}).orientation({{90, 0, 0, 0}}).get().threeD = false;
    main.layer("Spot").light(sim::LightType::Spot).position({{0, 0, 0, 0}}).rotation(0, 90, 0).get().threeD = false;
    simulator.setProject(scene.project());
    SuiteHolder<AEGP_LayerSuite15> layers(simulator.basicSuite());
    const A_Time time{0, 1};
    std::vector<Point> axes;
    for (A_long index : {0, 1}) {
        A_Matrix4 world{};
        layers->AEGP_GetLayerToWorldXform(layerAt("Main", index), &time, &world);
        // With w = 0 the translation drops out, leaving the direction of the layer's +z axis.
        axes.push_back(transform(world, {0, 0, 1, 0}));  // where each one looks
        AEGP_LayerFlags flags = 0;
        layers->AEGP_GetLayerFlags(layerAt("Main", index), &flags);
        EXPECT_TRUE(flags & AEGP_LayerFlag_LAYER_IS_3D);
    }
    // For the camera, 90 degrees about x turns +z to −y, which is up because y grows down the
    // screen. For the spot, 90 about y turns +z to +x.
    EXPECT_THAT(axes[0], NearPoint(Point{0, -1, 0, 0})) << "the camera looks up";
    EXPECT_THAT(axes[1], NearPoint(Point{1, 0, 0, 0})) << "the spot looks along +x";
}

}  // namespace
