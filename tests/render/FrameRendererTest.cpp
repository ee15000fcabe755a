/*
 * Tests of the Direct3D frame renderer and its per-driver renderer slots. They cover forced
 * Direct3D failures, which name the failing step and its HRESULT and touch only the driver they
 * were set for. They also cover rebuilding a renderer after device loss or a failed construction,
 * sharing artwork textures by pixel content, telling translucent textures apart, refusing unusable
 * images before Direct3D sees them, and growing the instance buffer. Each test makes its own
 * renderer or acquires one from the slots. Drawing and buffer building run with the renderer's
 * frame lock held.
 */
#include <gtest/gtest.h>

#include <dxgi.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "render/FrameRenderer.h"
#include "render/PrimitiveMeshes.h"
#include "render/RendererSlots.h"
#include "support/ErrorOf.h"

namespace {

// The constructor and acquireRenderer take this bool to pick the driver; a renderer made with true
// reports warp().
constexpr bool hardware = false, warp = true;

// Every float, colour channels included, is set to `alpha`, so a 2 x 2 image holds 16 equal
// values.
qf::Image image(uint32_t width, uint32_t height, float alpha) {
    qf::Image result;
    result.width = width;
    result.height = height;
    result.rgba.assign(size_t{width} * height * 4, alpha);
    return result;
}

qf::DrawItem planeItem(const qf::FrameRenderer& renderer, uint32_t instances) {
    qf::DrawItem item;
    item.mesh = qf::primitiveMesh("plane", 24, 12);
    item.textureView = renderer.pipeline().whiteTexture;
    item.instanceCount = instances;
    return item;
}

// A forced failure matches both the step's label and the driver, so the other driver still
// constructs.
TEST(FrameRenderer, ForcedFailureOnOneDriverGivesTheLabelAndHResult) {
    {
        qf::ScopedD3DFailure failure("Create D3D11 device", hardware);
        EXPECT_EQ(qftest::errorOf([] { qf::FrameRenderer renderer(hardware); }), "Create D3D11 device HRESULT=2147500037");
        EXPECT_EQ(qftest::errorOf([] { qf::FrameRenderer renderer(warp); }), "(no error)");
    }
    // The HRESULT is printed as an unsigned decimal, here DXGI_ERROR_DEVICE_HUNG.
    qf::ScopedD3DFailure failure("Blend state", warp, DXGI_ERROR_DEVICE_HUNG);
    EXPECT_EQ(qftest::errorOf([] { qf::FrameRenderer renderer(warp); }), "Blend state HRESULT=2289696774");
    EXPECT_EQ(qftest::errorOf([] { qf::FrameRenderer renderer(hardware); }), "(no error)");
}

// Repeat calls for one driver give back the same renderer; the other driver gets its own.
TEST(RendererSlots, LostDeviceOrFailedConstructionIsMadeAgainOnTheNextCall) {
    const auto first = qf::acquireRenderer(hardware);
    EXPECT_EQ(qf::acquireRenderer(hardware), first);
    EXPECT_NE(qf::acquireRenderer(warp), first);
    EXPECT_TRUE(qf::acquireRenderer(warp)->warp());

    qf::DrawItem item = planeItem(*first, 1);
    // A copy under a new key, so it cannot match buffers already built for the plane.
    auto mesh = std::make_shared<qf::Mesh>(*item.mesh);
    mesh->key = "lost-device-probe";
    item.mesh = mesh;
    const uint64_t meshBytes = first->meshBytes();
    {
        // Buffers are built with the frame lock held, as drawInstances is below.
        std::lock_guard lock(first->frameLock());
        qf::ScopedD3DFailure removed("Index buffer", hardware, DXGI_ERROR_DEVICE_REMOVED);
        EXPECT_EQ(qftest::errorOf([&] { first->createMeshBuffers(item); }), "Index buffer HRESULT=2289696773");
    }
    EXPECT_EQ(first->meshBytes(), meshBytes);  // nothing half-built was kept
    EXPECT_TRUE(first->deviceLost());

    {
        // A failed construction throws, yet the next call without the failure builds a fresh
        // renderer that is then kept.
        qf::ScopedD3DFailure failure("Create D3D11 device", hardware);
        EXPECT_EQ(qftest::errorOf([] { qf::acquireRenderer(hardware); }), "Create D3D11 device HRESULT=2147500037");
    }
    const auto second = qf::acquireRenderer(hardware);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->deviceLost());
    EXPECT_EQ(qf::acquireRenderer(hardware), second);
}

TEST(FrameRenderer, TexturesAreSharedByContent) {
    qf::FrameRenderer renderer(hardware);
    std::string firstKey, secondKey, otherKey;
    const qf::Image first = image(2, 2, 1.0f);
    qf::Image second = first;
    second.key = "another identity";
    const auto& shared = renderer.getArtworkTexture(first, firstKey);
    // mingw's ComPtr has no comparison operators: compare the raw pointers.
    EXPECT_EQ(renderer.getArtworkTexture(second, secondKey).view.Get(), shared.view.Get());
    EXPECT_EQ(secondKey, firstKey);
    // 2 x 2 pixels x 4 channels x 4 bytes = 64. The changed image below adds another 64, giving
    // 128.
    EXPECT_EQ(renderer.textureBytes(), 64u);

    qf::Image other = first;
    other.rgba[5] = 0.75f;
    EXPECT_NE(renderer.getArtworkTexture(other, otherKey).view.Get(), shared.view.Get());
    EXPECT_NE(otherKey, firstKey);
    EXPECT_EQ(renderer.textureBytes(), 128u);
}

TEST(FrameRenderer, TranslucencyOfTextures) {
    qf::FrameRenderer renderer(hardware);
    std::string key;
    qf::Image cutOut = image(2, 2, 1.0f);
    // Indices 3, 7, 11 and 15 are the four alphas: near 0 or near 1 does not count as translucent,
    // but 0.5 does.
    cutOut.rgba[3] = 0.0f;
    cutOut.rgba[7] = 0.000001f;
    cutOut.rgba[11] = 0.99999f;
    EXPECT_EQ(renderer.getArtworkTexture(cutOut, key).translucent, 0);
    qf::Image soft = cutOut;
    soft.rgba[15] = 0.5f;
    EXPECT_EQ(renderer.getArtworkTexture(soft, key).translucent, 1);
}

TEST(FrameRenderer, ImagesThatCannotBeTexturesAreRefusedBeforeDirect3D) {
    qf::FrameRenderer renderer(hardware);
    qf::Image badCount = image(2, 2, 1.0f);
    badCount.rgba.pop_back();
    // A zero side and a float count short of width x height x 4 give the same message; 16384 per
    // side is still accepted.
    EXPECT_EQ(qftest::errorOf([&] { renderer.createArtworkTexture(image(0, 3, 1.0f)); }), "Invalid texture buffer");
    EXPECT_EQ(qftest::errorOf([&] { renderer.createArtworkTexture(badCount); }), "Invalid texture buffer");
    EXPECT_EQ(qftest::errorOf([&] { renderer.createArtworkTexture(image(16385, 1, 1.0f)); }),
              "Image too large for the renderer: 16385 x 1 pixels (at most 16384 on each side)");
    std::string key;
    EXPECT_NE(renderer.getArtworkTexture(image(16384, 1, 1.0f), key).view.Get(), nullptr);
}

TEST(FrameRenderer, InstanceBufferGrowsByPowersOfTwo) {
    qf::FrameRenderer renderer(hardware);
    std::lock_guard lock(renderer.frameLock());
    renderer.bindSharedPipeline();
    // Capacity rounds up to a power of two and never shrinks: 5 records give 8, and 2 or 0
    // afterwards keep 8.
    for (auto [records, capacity] : {std::pair{1u, 1u}, {3u, 4u}, {4u, 4u}, {5u, 8u}, {2u, 8u}, {0u, 8u}}) {
        const std::vector<qf::InstanceRecord> instances(records);
        renderer.drawInstances(planeItem(renderer, records), instances);
        EXPECT_EQ(renderer.instanceCapacity(), capacity) << records << " records";
    }
    // One plane's buffers, counted once: 4 vertices of 32 bytes and 6 indices of 4.
    EXPECT_EQ(renderer.meshBytes(), 152u);
    renderer.context()->ClearState();
}

}  // namespace
