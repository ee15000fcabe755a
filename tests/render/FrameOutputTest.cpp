// A composition frame rendered by the loaded module into the host's buffer: the output copy
// in every depth, the camera, the lights and the frame's switches.
#include <windows.h>

#include "FrameRenderFixture.h"

namespace {

using qftest::bytesOf;
using qftest::Rgba8;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Each test starts the host with start, loads a scene with open and renders with renderFrame; the
// fixture's log and shown messages are read afterwards.
class FrameOutputTest : public qftest::FrameRenderFixture {};

// Every pixel differs, and every fifth column is half transparent, so the depth conversions must
// keep alpha too: (4, 1) is (40, 20, 210, 128). The values stay within a byte up to x = 25.
Rgba8 pattern(int x, int y) {
    const auto alpha = static_cast<uint8_t>(x % 5 == 4 ? 128 : 255);
    return {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), static_cast<uint8_t>(250 - x * 10), alpha};
}

TEST_F(FrameOutputTest, ALayerFillingTheCompositionComesBackAsItsOwnPixelsInEveryDepth) {
    start(/*qaMode=*/true);
    constexpr int width = 24, height = 12;
    writeFootage("pattern.png", width, height, pattern);
    sim::SceneBuilder scene;
    scene.footage("Pattern", "pattern.png");
    scene.comp("Main", width, height).layer("Art").source("Pattern");
    open(scene);
    for (const AEGP_WorldType depth : {AEGP_WorldType_8, AEGP_WorldType_16, AEGP_WorldType_32}) {
        const sim::RenderOutcome outcome = renderFrame("Main", {0, 1}, depth);
        ASSERT_EQ(outcome.result, A_Err_NONE) << depth;
        const sim::WorldPixels& out = outcome.destination;
        // Padded rows make any copy that steps by the pixel width rather than by rowBytes land on
        // the wrong pixels.
        ASSERT_GT(out.rowBytes, width * sim::WorldPixels::pixelSize(depth)) << "rows are padded";
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba8 want = pattern(x, y);
                const Rgba8 got = bytesOf(out.get(x, y));
                // A difference of one step per channel is allowed for rounding in the 16- and
                // 32-bit conversions; larger differences are counted per channel.
                for (int c = 0; c < 4; ++c) wrong += std::abs(got[c] - want[c]) > 1 ? 1 : 0;
            }
        }
        // One sample pixel is printed so that a failure shows its size and direction, not only the
        // count.
        EXPECT_EQ(wrong, 0) << "depth " << depth << ": pixel (1, 2) is " << testing::PrintToString(bytesOf(out.get(1, 2)))
                            << ", not " << testing::PrintToString(pattern(1, 2));
    }
}

TEST_F(FrameOutputTest, AnExplicitCameraWhereTheDefaultOneSitsGivesTheSameImage) {
    start(/*qaMode=*/true);
    writeFootage("pattern.png", 24, 12, pattern);
    const auto build = [](bool camera) {
        sim::SceneBuilder scene;
        scene.footage("Pattern", "pattern.png");
        sim::CompBuilder main = scene.comp("Main", 64, 48);
        main.cameraDistance(900);
        // This camera copies the default one: centred on the 64 x 48 composition, 900 in front,
        // with a zoom equal to the camera distance.
        if (camera) main.layer("Camera").camera().position({{32, 24, -900, 0}}).zoom({{900}});
        main.layer("Art").source("Pattern").threeD().position({{20, 30, 40, 0}}).rotation(10, 20, 30);
        return scene;
    };
    open(build(false));
    const sim::RenderOutcome byDefault = renderFrame();
    open(build(true));
    const sim::RenderOutcome explicitly = renderFrame();
    ASSERT_EQ(byDefault.result, A_Err_NONE);
    ASSERT_EQ(explicitly.result, A_Err_NONE);
    // Without this the two images could match merely because both are empty.
    EXPECT_GT(bytesOf(byDefault.destination.get(20, 30))[3], 0) << "the layer is in view";
    EXPECT_EQ(explicitly.destination.bytes, byDefault.destination.bytes);
}

// A lit plane facing the camera, filling the frame, and the composition's lights.
sim::SceneBuilder litPlane(const std::function<void(sim::CompBuilder&)>& lights) {
    sim::SceneBuilder scene;
    scene.solid("Card", 40, 40, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 40, 40);
    lights(main);
    main.layer("Plane").source("Card").threeD().record({{"v", "1"}, {"role", "object"}, {"mesh", "plane"}})
        .colorControl("QF Base Color", {{1, 1, 1, 1}});
    return scene;
}

TEST_F(FrameOutputTest, AmbientLightsAloneLightTheFrameAndSumUp) {
    start(/*qaMode=*/true);
    open(litPlane([](sim::CompBuilder& main) {
        main.layer("Red").light(sim::LightType::Ambient).lightSettings().color = {{1, 0, 0, 1}};
    }));
    const Rgba8 red = bytesOf(renderFrame().destination.get(20, 20));
    EXPECT_GT(red[0], 0);
    // Green and blue stay at zero only if the default light is not added beside the red ambient
    // one.
    EXPECT_EQ(red[1], 0) << "lit by the red ambient light alone, not the default light";
    EXPECT_EQ(red[2], 0);

    open(litPlane([](sim::CompBuilder& main) { main.layer("Full").light(sim::LightType::Ambient); }));
    const std::vector<uint8_t> full = renderFrame().destination.bytes;
    open(litPlane([](sim::CompBuilder& main) {
        for (const char* name : {"Half", "Other half"}) {
            main.layer(name).light(sim::LightType::Ambient).lightSettings().intensity = {{50}};
        }
    }));
    // Ambient intensities add: 50 + 50 gives the same bytes as one light at 100.
    EXPECT_EQ(renderFrame().destination.bytes, full) << "two at 50 % light as one at 100 %";
    // Three frames were rendered in this test, and each logs no shadow faces, since ambient lights
    // cast none.
    EXPECT_THAT(logLines("mesh render"), ElementsAre(HasSubstr("shadowFaces=0"), HasSubstr("shadowFaces=0"),
                                                    HasSubstr("shadowFaces=0")))
        << "the fill light casts no shadow";
}

TEST_F(FrameOutputTest, ADisabledLightChangesNothingNotEvenTheDefaultAmbient) {
    start(/*qaMode=*/true);
    open(litPlane([](sim::CompBuilder&) {}));
    const std::vector<uint8_t> unlit = renderFrame().destination.bytes;
    // A disabled light is treated as absent, so the default light still lights the plane.
    open(litPlane([](sim::CompBuilder& main) { main.layer("Off").light(sim::LightType::Ambient).disabled(); }));
    EXPECT_EQ(renderFrame().destination.bytes, unlit);
    open(litPlane([](sim::CompBuilder& main) {
        main.layer("Dim").light(sim::LightType::Ambient).lightSettings().intensity = {{16}};
    }));
    // A dim active ambient light takes the place of the default light, so the image changes.
    EXPECT_NE(renderFrame().destination.bytes, unlit) << "an active ambient light replaces the default light";
}

TEST_F(FrameOutputTest, AnActiveEnvironmentLightFailsTheFrameAndAnInactiveOneIsIgnored) {
    // With QA mode off, the failure reaches the user as a shown message and result 1.
    start(/*qaMode=*/false);
    open(litPlane([](sim::CompBuilder& main) { main.layer("Sky").light(sim::LightType::Environment); }));
    const sim::RenderOutcome refused = renderFrame();
    EXPECT_EQ(refused.result, 1);
    EXPECT_THAT(shown(refused), ElementsAre("Kivo Drift uses parallel, point, spot and ambient lights. "
                                            "Environment lights are unsupported."));
    // span(5, 10) leaves the light inactive at the rendered time, so it is ignored and the frame
    // renders.
    open(litPlane([](sim::CompBuilder& main) { main.layer("Sky").light(sim::LightType::Environment).span(5, 10); }));
    EXPECT_EQ(renderFrame().result, A_Err_NONE);
}

// Generators carrying the frame's switches.
sim::SceneBuilder generators(float quality, float software, float laterSoftware) {
    sim::SceneBuilder scene;
    scene.solid("Card", 8, 8, {1, 1, 1, 1});
    sim::CompBuilder main = scene.comp("Main", 8, 8);
    sim::script::generator(main, "First").control("QF Quality", {{quality}}).control("QF Software", {{software}});
    sim::script::generator(main, "Second").control("QF Quality", {{1}}).control("QF Software", {{laterSoftware}});
    main.layer("Art").source("Card");
    return scene;
}

TEST_F(FrameOutputTest, GeneratorsRaiseTheQualityAndAskForTheSoftwareDriver) {
    start(/*qaMode=*/true);
    open(generators(2.9f, 0, 0));
    ASSERT_EQ(renderFrame().result, A_Err_NONE);
    open(generators(1, 1, 0));
    ASSERT_EQ(renderFrame().result, A_Err_NONE);
    SetEnvironmentVariableW(L"QUILLFORM_WARP", L"0");
    open(generators(1, 0, 0));
    // The result is kept and the variable cleared before asserting, so a failed assertion cannot
    // leave WARP forced for the renders that follow.
    const A_Err forced = renderFrame().result;
    SetEnvironmentVariableW(L"QUILLFORM_WARP", nullptr);
    ASSERT_EQ(forced, A_Err_NONE);
    open(generators(1, 0, 0));
    ASSERT_EQ(renderFrame().result, A_Err_NONE);
    // These are the four renders in order: quality 2 gives four samples on the GPU, a software
    // request gives WARP with one sample, the variable alone forces WARP, and the last render,
    // with neither, is back on the GPU.
    EXPECT_THAT(logLines("mesh render"),
                ElementsAre(AllOf(HasSubstr(" samples=4 "), EndsWith(" Direct3D 11 GPU")),
                            AllOf(HasSubstr(" samples=1 "), EndsWith(" Direct3D 11 WARP")),
                            EndsWith(" Direct3D 11 WARP"), EndsWith(" Direct3D 11 GPU")))
        << "quality 2.9 and 1 give 2; software 1 then 0 stays on; the variable whatever its value";
}

}  // namespace
