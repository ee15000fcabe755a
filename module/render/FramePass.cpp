/*
 * Renders one frame on Direct3D 11 and returns its pixels. renderScene checks the size and retries
 * on WARP when a hardware frame fails with an HRESULT. renderFrame checks light limits, takes the
 * renderer's frame lock, builds the draw list and lights, draws shadow maps, then draws the main
 * pass run by run and reads the frame back. FrameEnd unbinds everything and trims caches however
 * the frame ends.
 */
#include "render/FramePass.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "render/DrawList.h"
#include "render/FrameCamera.h"
#include "render/FrameTargets.h"
#include "render/LightSetup.h"
#include "render/RendererSlots.h"
#include "render/ShadowMaps.h"

namespace qf {

using Microsoft::WRL::ComPtr;

namespace {

// Leaves the renderer clean for the next frame whichever way this one ends: nothing bound,
// caches within budget. Declared after the frame lock, so it runs before the lock is freed.
class FrameEnd {
public:
    explicit FrameEnd(FrameRenderer& renderer) : renderer_(renderer) {}
    ~FrameEnd() {
        renderer_.context()->ClearState();
        renderer_.trimCaches();
    }
    FrameEnd(const FrameEnd&) = delete;
    FrameEnd& operator=(const FrameEnd&) = delete;

private:
    FrameRenderer& renderer_;
};

// Progress counts draw items as though each were drawn on its own: every 32nd, reported before
// the run that holds it is drawn.
void reportProgress(const RenderFrame& frame, const DrawRun& run, unsigned total) {
    if (!frame.progress) return;
    constexpr size_t step = 32;
    // k starts at the first multiple of 32 at or after the run's first item. Items 30 to 69 report
    // 32 and 64; items 33 to 40 report nothing.
    for (size_t k = (run.firstItem + step - 1) / step * step; k < run.firstItem + run.itemCount; k += step) {
        frame.progress(static_cast<unsigned>(k), total);
    }
}

void drawMainPass(FrameRenderer& renderer, const RenderFrame& frame, const FrameTargets& targets,
                  ID3D11ShaderResourceView* shadowView, const DrawList& list, std::span<const DrawRun> runs,
                  ShaderState& state) {
    ID3D11DeviceContext* context = renderer.context();
    const RendererPipeline& pipeline = renderer.pipeline();
    const float transparent[4] = {0, 0, 0, 0};
    // The frame starts as transparent black, with depth 1, the far end of the viewport's 0 to 1
    // range.
    context->ClearRenderTargetView(targets.frameView.Get(), transparent);
    context->ClearDepthStencilView(targets.depthView.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    ID3D11RenderTargetView* frameView = targets.frameView.Get();
    context->OMSetRenderTargets(1, &frameView, targets.depthView.Get());
    context->OMSetBlendState(pipeline.blend.Get(), nullptr, 0xFFFFFFFF);
    const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height), 0, 1};
    context->RSSetViewports(1, &viewport);
    context->RSSetState(pipeline.rasterizer.Get());
    context->PSSetShader(pipeline.pixelShader.Get(), nullptr, 0);
    // The shadow map sits at t1, beside each item's texture at t0.
    context->PSSetShaderResources(1, 1, &shadowView);
    renderer.uploadState(state);

    // One more than the items, so drawing alone never reports completion.
    const auto total = static_cast<unsigned>(list.items.size() + 1);
    for (const DrawRun& run : runs) {
        reportProgress(frame, run, total);
        // drawnAlike compares the transparent flag, so a run never mixes the two, and its first
        // item picks the depth state.
        const bool transparentRun = list.items[run.firstItem].transparent != 0;
        context->OMSetDepthStencilState(transparentRun ? pipeline.transparentDepth.Get() : pipeline.depth.Get(), 0);
        renderer.drawRun(list.items, list.records, run);
    }
    // Unbinds the targets before readFrame reads them back.
    context->OMSetRenderTargets(0, nullptr, nullptr);
}

}  // namespace

void checkRenderDimensions(uint32_t width, uint32_t height) {
    // Computed in 64 bits: sides of 65536 would wrap to 0 in 32 bits.
    if (width == 0 || height == 0 || uint64_t{width} * height > uint64_t{8192} * 8192) {
        throw std::runtime_error("Invalid render dimensions");
    }
    checkTextureSides("Frame", width, height);
}

std::vector<float> renderScene(const RenderFrame& frame, bool warp, RenderStats* stats) {
    checkRenderDimensions(frame.width, frame.height);
    try {
        return renderFrame(frame, warp, stats);
    } catch (const std::runtime_error& e) {
        // Only a failed Direct3D call is worth the software driver; `throw;` keeps a host
        // error's own type and code.
        if (warp || std::string_view(e.what()).find(" HRESULT=") == std::string_view::npos) throw;
    }
    // Reached only after a hardware failure carrying an HRESULT; a failure on WARP propagates.
    return renderFrame(frame, true, stats);
}

std::vector<float> renderFrame(const RenderFrame& frame, bool warp, RenderStats* stats) {
    // Repeated here because renderFrame can also be called directly.
    checkRenderDimensions(frame.width, frame.height);
    // Over the light or shadow limits the frame fails before anything is created.
    const bool anyPartDrawn = std::any_of(frame.objects.begin(), frame.objects.end(),
                                          [](const ModelPart& part) { return drawableRecord(part).has_value(); });
    checkLightLimits(frame.lights, anyPartDrawn);

    const std::shared_ptr<FrameRenderer> renderer = acquireRenderer(warp);
    std::lock_guard lock(renderer->frameLock());
    const FrameEnd frameEnd(*renderer);
    renderer->beginFrame();
    const uint32_t samples = frameSampleCount(*renderer, frame.quality, frame.width, frame.height);
    const DrawList list = buildDrawList(frame, *renderer);

    ShaderState state;
    state.cameraPosition = cameraPosition(frame.view);
    state.ambient = {frame.ambient[0], frame.ambient[1], frame.ambient[2], 1.0f};
    const DepthRange range = depthRange(list.sceneBox, list.drawnParts, frame.view);
    const LightCounts counts = setupLights(frame.lights, list.sceneBox, list.drawnParts, frame.quality, state);

    // Records go up in draw-list order, which each item's firstInstance and drawRuns rely on.
    renderer->uploadInstances(list.records);
    const std::vector<DrawRun> runs = drawRuns(list.items);
    renderer->bindSharedPipeline();
    const ComPtr<ID3D11ShaderResourceView> shadowView =
        renderShadowMaps(*renderer, list, runs, counts.shadowFaces, state, frame.progress);
    const FrameTargets& targets = keptFrameTargets(*renderer, frame.width, frame.height, samples);
    state.viewProjection = frameViewProjection(frame, range);
    drawMainPass(*renderer, frame, targets, shadowView.Get(), list, runs, state);
    std::vector<float> pixels = readFrame(*renderer, targets);

    // Stats are written only after a successful readback; after a WARP retry they hold WARP's
    // values.
    if (stats) {
        stats->drawnParts = list.drawnParts;
        stats->drawItems = static_cast<uint32_t>(list.items.size());
        stats->shadowFaces = counts.shadowFaces;
        stats->samples = samples;
        stats->meshBytes = renderer->meshBytes();
        stats->textureBytes = renderer->textureBytes();
        stats->usedWarp = renderer->warp() ? 1 : 0;
    }
    return pixels;
}

std::string rendererName(bool usedWarp) { return usedWarp ? "Direct3D 11 WARP" : "Direct3D 11 GPU"; }

}  // namespace qf
