// How the frame pass fails: sizes refused before Direct3D, the single retry on WARP, a host
// error left as it came, a renderer fit for the next frame, and both drivers at once.
#include <gtest/gtest.h>

#include <dxgi.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "FrameScene.h"
#include "host/AEError.h"
#include "render/D3DFaultInjection.h"
#include "render/RendererSlots.h"

namespace {

using scene::frame;
using scene::hardware;
using scene::warp;

// A lit cube on a white backdrop under the default light: both passes have work.
qf::RenderFrame litScene() {
    qf::RenderFrame f = frame(24, 16);
    f.objects = {scene::part("plane", {12, 8, 0}, {48, 48, 1}), scene::part("cube", {8, 8, -4}, {6, 6, 6})};
    return f;
}

// Lets the renderer's next frame make its targets and shadow maps again.
void forgetKeptTargets(qf::FrameRenderer& renderer) {
    std::lock_guard lock(renderer.frameLock());
    renderer.keptTargets().trimTo(0);
}

// Frames started on each renderer so far.
struct FrameCounts {
    uint64_t hardware = qf::acquireRenderer(scene::hardware)->frameCounter();
    uint64_t warp = qf::acquireRenderer(scene::warp)->frameCounter();
    bool operator==(const FrameCounts&) const = default;
};

TEST(FramePassFailure, SizesAreRefusedBeforeAnyDirect3DCall) {
    struct Case {
        uint32_t width, height;
        const char* failure;
    };
    const Case cases[] = {
        {0, 16, "Invalid render dimensions"},
        {16, 0, "Invalid render dimensions"},
        {8192, 8193, "Invalid render dimensions"},
        {65536, 65536, "Invalid render dimensions"},  // 2^32 pixels: no wrap-around to 0
        {16385, 1, "Frame too large for the renderer: 16385 x 1 pixels (at most 16384 on each side)"},
        {4, 16385, "Frame too large for the renderer: 4 x 16385 pixels (at most 16384 on each side)"},
    };
    const FrameCounts before;
    for (const Case& c : cases) {
        qf::RenderFrame f = litScene();
        f.width = c.width;
        f.height = c.height;
        EXPECT_EQ(qftest::errorOf([&] { qf::renderScene(f, hardware); }), c.failure);
    }
    EXPECT_EQ(FrameCounts{}, before);
    for (auto [width, height] : {std::pair{1u, 1u}, {8192u, 8192u}, {16384u, 4096u}}) {
        EXPECT_NO_THROW(qf::checkRenderDimensions(width, height)) << width << "x" << height;
    }
}

TEST(FramePassFailure, FailedDirect3DCallOnHardwareIsDrawnOnceMoreOnWarp) {
    const qf::RenderFrame f = litScene();
    qf::RenderStats warpStats;
    const auto onWarp = qf::renderScene(f, warp, &warpStats);
    EXPECT_EQ(warpStats.usedWarp, 1);
    EXPECT_EQ(qf::rendererName(true), "Direct3D 11 WARP");
    EXPECT_EQ(qf::rendererName(false), "Direct3D 11 GPU");

    struct Case {
        const char* label;
        HRESULT failure;
    };
    // The removed device is made again for the next frame, and that fails too.
    const Case cases[] = {{"Frame buffer", E_FAIL},   {"Depth view", E_FAIL},   {"Readback buffer", E_FAIL},
                          {"Shadow maps", E_FAIL},    {"Shadow depth", E_FAIL}, {"Map instances", E_FAIL},
                          {"Read frame", DXGI_ERROR_DEVICE_REMOVED},          {"Create D3D11 device", E_FAIL}};
    const auto firstRenderer = qf::acquireRenderer(hardware);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        forgetKeptTargets(*firstRenderer);  // so that the frame makes them, until the device is lost
        qf::ScopedD3DFailure failure(c.label, hardware, c.failure);
        qf::RenderStats stats;
        EXPECT_EQ(qf::renderScene(f, hardware, &stats), onWarp);
        EXPECT_EQ(stats.usedWarp, 1);
        EXPECT_EQ(stats.drawItems, 2u);
    }
    qf::RenderStats stats;
    qf::renderScene(f, hardware, &stats);
    EXPECT_EQ(stats.usedWarp, 0);
}

TEST(FramePassFailure, FailureOnBothDriversCarriesWarpsMessageAndTheNextFrameRecovers) {
    const qf::RenderFrame f = litScene();
    const auto expected = qf::renderScene(f, hardware);
    {
        qf::ScopedD3DFailure onHardware("Read frame", hardware), onWarp("Map instances", warp);
        EXPECT_EQ(qftest::errorOf([&] { qf::renderScene(f, hardware); }), "Map instances HRESULT=2147500037");
    }
    // Neither renderer was left locked or with anything bound.
    for (bool driver : {hardware, warp}) {
        const auto renderer = qf::acquireRenderer(driver);
        ASSERT_TRUE(renderer->frameLock().try_lock());
        renderer->frameLock().unlock();
        ID3D11RenderTargetView* target = nullptr;
        renderer->context()->OMGetRenderTargets(1, &target, nullptr);
        EXPECT_EQ(target, nullptr);
    }
    qf::RenderStats stats;
    EXPECT_EQ(qf::renderScene(f, hardware, &stats), expected);
    EXPECT_EQ(stats.usedWarp, 0);
}

TEST(FramePassFailure, HostErrorFromProgressAndTheLightLimitAreNotRetried) {
    qf::RenderFrame f = litScene();
    int calls = 0;
    f.progress = [&](unsigned, unsigned) {
        if (++calls == 3) throw qf::AEError(7);  // in the main pass
    };
    const FrameCounts before;
    try {
        qf::renderScene(f, hardware);
        FAIL() << "(no error)";
    } catch (const qf::AEError& e) {
        EXPECT_EQ(e.code(), 7);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(FrameCounts{}.warp, before.warp);

    f.progress = nullptr;
    f.lights.resize(9);
    EXPECT_EQ(qftest::errorOf([&] { qf::renderScene(f, hardware); }),
              "Quillform supports up to eight non-ambient lights per composition");
    EXPECT_EQ(FrameCounts{}.warp, before.warp);

    f.lights.clear();
    qf::RenderStats stats;
    qf::renderScene(f, hardware, &stats);
    EXPECT_EQ(stats.usedWarp, 0);
}

// Each thread waits inside its own frame, lock held, until the other is inside its frame too:
// only renderers that draw at the same time get both threads through.
TEST(FramePassFailure, HardwareAndWarpDrawAtTheSameTime) {
    const qf::RenderFrame f = litScene();
    const auto expectedHardware = qf::renderScene(f, hardware), expectedWarp = qf::renderScene(f, warp);
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    auto draw = [&](bool driver) {
        qf::RenderFrame own = f;
        bool waited = false;
        own.progress = [&](unsigned, unsigned) {
            if (waited) return;
            waited = true;
            std::unique_lock lock(mutex);
            ++inside;
            changed.notify_all();
            if (!changed.wait_for(lock, std::chrono::seconds(20), [&] { return inside == 2; })) {
                throw std::runtime_error("the other driver's frame never started");
            }
        };
        qf::RenderStats stats;
        auto pixels = qf::renderScene(own, driver, &stats);
        EXPECT_EQ(stats.usedWarp, driver ? 1 : 0);
        return pixels;
    };
    auto onHardware = std::async(std::launch::async, draw, hardware);
    auto onWarp = std::async(std::launch::async, draw, warp);
    EXPECT_EQ(onHardware.get(), expectedHardware);
    EXPECT_EQ(onWarp.get(), expectedWarp);
}

TEST(FramePassFailure, FramesOnOneRendererTakeTurns) {
    const qf::RenderFrame f = litScene();
    std::promise<void> entered, release;
    auto releaseFuture = release.get_future();
    qf::RenderFrame first = f;
    bool once = false;
    first.progress = [&](unsigned, unsigned) {
        if (once) return;
        once = true;
        entered.set_value();
        releaseFuture.wait();
    };
    auto firstFrame = std::async(std::launch::async, [&] { return qf::renderScene(first, hardware); });
    entered.get_future().wait();
    auto secondFrame = std::async(std::launch::async, [&] { return qf::renderScene(f, hardware); });
    EXPECT_EQ(secondFrame.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    release.set_value();
    EXPECT_EQ(firstFrame.get(), secondFrame.get());
}

}  // namespace
