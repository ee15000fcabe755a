// What a renderer keeps between frames: the last frame's targets and shadow maps, made again
// when the size, the samples or the shadow faces change, and let go of by the trim.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "FrameScene.h"
#include "render/D3DFaultInjection.h"
#include "render/KeptTargets.h"
#include "render/RendererSlots.h"

namespace {

using scene::hardware;

// Lets the renderer's next frame make its targets and shadow maps again.
void forgetKeptTargets(bool driver) {
    const auto renderer = qf::acquireRenderer(driver);
    std::lock_guard lock(renderer->frameLock());
    renderer->keptTargets().trimTo(0);
}

qf::FrameLight shadowingLight(int32_t type) {
    qf::FrameLight light;
    light.type = type;
    light.position = {4, 4, -30};
    light.direction = {0.5f, 0.2f, 1};
    light.intensity = 2;
    light.range = 0;
    light.castsShadows = 1;
    light.shadowDarkness = 1;
    return light;
}

// A turned cube throwing its shadow on a backdrop: edges for the samples to smooth and a
// shadow for the slices to hold.
qf::RenderFrame shadowedScene(uint32_t width, uint32_t height, int quality, std::vector<qf::FrameLight> lights) {
    qf::RenderFrame f = scene::frame(width, height);
    f.quality = quality;
    f.ambient = {0.1f, 0.1f, 0.1f};
    qf::ModelPart cube = scene::part("cube", {width / 3.0f, height / 2.0f, -6}, {5, 5, 5});
    const float c = std::cos(0.6f), s = std::sin(0.6f);
    cube.transform[0] = 5 * c;
    cube.transform[2] = -5 * s;
    cube.transform[8] = 5 * s;
    cube.transform[10] = 5 * c;
    f.objects = {scene::part("plane", {width / 2.0f, height / 2.0f, 0}, {80, 80, 1}), cube};
    f.lights = std::move(lights);
    return f;
}

TEST(KeptTargets, FrameAfterAChangeOfSizeSamplesOrFacesDrawsAsAFreshOne) {
    const auto parallel = shadowingLight(0), point = shadowingLight(2);
    qf::FrameLight unshadowed = parallel;
    unshadowed.castsShadows = 0;
    struct Step {
        const char* change;
        uint32_t width, height;
        int quality;
        qf::FrameLight light;
        uint32_t samples, shadowFaces;
    };
    const Step steps[] = {
        {"first", 24, 16, 1, parallel, 1, 1},
        {"nothing", 24, 16, 1, parallel, 1, 1},
        {"width", 32, 16, 1, parallel, 1, 1},
        {"height", 32, 20, 1, parallel, 1, 1},
        {"four samples, larger slices", 32, 20, 2, parallel, 4, 1},
        {"one sample, smaller slices", 32, 20, 1, parallel, 1, 1},
        {"six faces", 32, 20, 1, point, 1, 6},
        {"one face", 32, 20, 1, parallel, 1, 1},
        {"no faces", 32, 20, 1, unshadowed, 1, 0},
        {"one face again", 32, 20, 1, parallel, 1, 1},
    };
    for (bool driver : {hardware, scene::warp}) {
        forgetKeptTargets(driver);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << qf::rendererName(driver) << ", " << step.change);
            const qf::RenderFrame f = shadowedScene(step.width, step.height, step.quality, {step.light});
            qf::RenderStats stats;
            const auto afterPrevious = qf::renderScene(f, driver, &stats);
            EXPECT_EQ(stats.usedWarp, driver ? 1 : 0);
            EXPECT_EQ(stats.samples, step.samples);
            EXPECT_EQ(stats.shadowFaces, step.shadowFaces);
            forgetKeptTargets(driver);
            EXPECT_EQ(afterPrevious, qf::renderScene(f, driver));
        }
    }
}

// A failure injected into the making of a target shows whether a frame made it.
TEST(KeptTargets, KeptBetweenFramesUntilTheTrimLetsGo) {
    const qf::RenderFrame f = shadowedScene(24, 16, 2, {shadowingLight(0)});
    const auto expected = qf::renderScene(f, hardware);
    for (const char* label : {"Frame buffer", "Resolve buffer", "Readback buffer", "Shadow maps"}) {
        SCOPED_TRACE(label);
        qf::renderScene(f, hardware);
        qf::ScopedD3DFailure failure(label, hardware);
        qf::RenderStats stats;
        EXPECT_EQ(qf::renderScene(f, hardware, &stats), expected);
        EXPECT_EQ(stats.usedWarp, 0);  // nothing was made

        forgetKeptTargets(hardware);
        qf::renderScene(f, hardware, &stats);
        EXPECT_EQ(stats.usedWarp, 1);  // made again, failed, drawn on WARP
    }
    qf::RenderStats stats;
    EXPECT_EQ(qf::renderScene(f, hardware, &stats), expected);
    EXPECT_EQ(stats.usedWarp, 0);
}

TEST(KeptTargets, TrimLetsGoOfFrameTargetsFirstThenShadowMaps) {
    constexpr uint64_t mib = 1 << 20;
    // Colour and depth per sample, the resolve buffer with several samples, the read-back.
    EXPECT_EQ(qf::frameTargetBytes(1280, 720, 4), 1280u * 720 * (4 * 20 + 16 + 16));
    EXPECT_EQ(qf::frameTargetBytes(1280, 720, 1), 1280u * 720 * (20 + 16));
    EXPECT_EQ(qf::shadowTargetBytes(2048, 6), 2048u * 2048 * 4 * 6);

    struct Case {
        const char* name;
        uint32_t width, height, samples, shadowSize, faces;
        uint64_t budget;
        bool frameKept, shadowKept;
    };
    const Case cases[] = {
        {"full HD, four samples, sixteen slices", 1920, 1080, 4, 2048, 16, qf::keptTargetBudget, true, true},
        {"8192 x 8192", 8192, 8192, 1, 2048, 1, qf::keptTargetBudget, false, true},
        {"4K, four samples", 3840, 2160, 4, 512, 1, qf::keptTargetBudget, false, true},
        {"exactly the budget", 64, 64, 1, 64, 1, 64 * 64 * 36 + 64 * 64 * 4, true, true},
        {"a byte over", 64, 64, 1, 64, 1, 64 * 64 * 36 + 64 * 64 * 4 - 1, false, true},
        {"the slices alone over", 64, 64, 1, 64, 1, 64 * 64 * 4 - 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qf::KeptTargets kept;
        kept.frame = qf::FrameTargets{c.width, c.height, c.samples};
        kept.shadow = qf::ShadowTargets{c.shadowSize, c.faces};
        kept.trimTo(c.budget);
        EXPECT_EQ(kept.frame.has_value(), c.frameKept);
        EXPECT_EQ(kept.shadow.has_value(), c.shadowKept);
        EXPECT_LE(kept.bytes(), c.budget);
    }
    EXPECT_GT(qf::frameTargetBytes(8192, 8192, 1), 2048 * mib);

    // The renderer's cache trim holds them to the budget: an 8192 x 8192 frame pins nothing.
    qf::FrameRenderer renderer(hardware);
    renderer.keptTargets().frame = qf::FrameTargets{8192, 8192, 1};
    renderer.keptTargets().shadow = qf::ShadowTargets{2048, 1};
    renderer.trimCaches();
    EXPECT_FALSE(renderer.keptTargets().frame.has_value());
    EXPECT_TRUE(renderer.keptTargets().shadow.has_value());
}

}  // namespace
