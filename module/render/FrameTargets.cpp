/*
 * Creates, keeps and reads back a frame's render targets. frameSampleCount picks 1 or 4 samples
 * from the quality, 4x support for both target formats and the adapter's memory.
 * createFrameTargets builds a float colour target and a depth target with that sample count, a
 * single-sample resolve texture when multisampled, and a CPU-readable staging texture.
 * keptFrameTargets reuses the renderer's kept set while width, height and samples match. readFrame
 * resolves when needed, copies into staging, maps it and unpacks the rows into floats.
 */
#include "render/FrameTargets.h"

#include <dxgi.h>

#include "render/FrameSamples.h"
#include "render/PipelineDescs.h"
#include "render/PitchedRows.h"

namespace qf {

using Microsoft::WRL::ComPtr;

namespace {

constexpr DXGI_FORMAT colorFormat = DXGI_FORMAT_R32G32B32A32_FLOAT;
constexpr DXGI_FORMAT depthFormat = DXGI_FORMAT_D32_FLOAT;

// The readback texture is unmapped on every exit from readFrame, a throw from unpackRows included.
struct ScopedUnmap {
    ID3D11DeviceContext* context;
    ID3D11Resource* resource;
    ~ScopedUnmap() { context->Unmap(resource, 0); }
};

uint64_t dedicatedVideoMemory(ID3D11Device* device) {
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIAdapter> adapter;
    DXGI_ADAPTER_DESC desc{};
    if (FAILED(device->QueryInterface(IID_PPV_ARGS(&dxgiDevice))) || FAILED(dxgiDevice->GetAdapter(&adapter)) ||
        FAILED(adapter->GetDesc(&desc))) {
        // Returning 0 makes maxResourceBytes fall back to its 128 MiB floor.
        return 0;  // the smallest limit then applies
    }
    return desc.DedicatedVideoMemory;
}

}  // namespace

uint32_t frameSampleCount(FrameRenderer& renderer, int quality, uint32_t width, uint32_t height) {
    // Below quality 2 the device is never queried.
    if (quality < 2) return 1;
    ID3D11Device* device = renderer.device();
    UINT colorLevels = 0, depthLevels = 0;
    // The results of these checks are ignored; a failing check leaves the level at 0, which counts
    // as no 4x support.
    device->CheckMultisampleQualityLevels(colorFormat, 4, &colorLevels);
    device->CheckMultisampleQualityLevels(depthFormat, 4, &depthLevels);
    return sampleCountFor(quality, colorLevels != 0 && depthLevels != 0, width, height,
                          maxResourceBytes(dedicatedVideoMemory(device)));
}

FrameTargets createFrameTargets(FrameRenderer& renderer, uint32_t width, uint32_t height, uint32_t samples) {
    ID3D11Device* device = renderer.device();
    FrameTargets t;
    t.width = width;
    t.height = height;
    t.samples = samples;

    D3D11_TEXTURE2D_DESC desc = textureDesc(width, height, colorFormat, D3D11_BIND_RENDER_TARGET);
    // The depth target reuses this descriptor, so both targets share one sample count.
    desc.SampleDesc.Count = samples;
    renderer.call("Frame buffer", [&] { return device->CreateTexture2D(&desc, nullptr, &t.frameBuffer); });
    renderer.call("Frame view",
                  [&] { return device->CreateRenderTargetView(t.frameBuffer.Get(), nullptr, &t.frameView); });

    desc.Format = depthFormat;
    desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    renderer.call("Depth buffer", [&] { return device->CreateTexture2D(&desc, nullptr, &t.depthBuffer); });
    renderer.call("Depth view",
                  [&] { return device->CreateDepthStencilView(t.depthBuffer.Get(), nullptr, &t.depthView); });

    // The resolve and readback textures are always single-sample and have no bind flags.
    desc = textureDesc(width, height, colorFormat, 0);
    if (samples > 1) {
        renderer.call("Resolve buffer", [&] { return device->CreateTexture2D(&desc, nullptr, &t.resolveBuffer); });
    }
    // A staging texture with CPU read access is the only kind here that can be mapped for reading.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    renderer.call("Readback buffer", [&] { return device->CreateTexture2D(&desc, nullptr, &t.readbackBuffer); });
    return t;
}

const FrameTargets& keptFrameTargets(FrameRenderer& renderer, uint32_t width, uint32_t height, uint32_t samples) {
    std::optional<FrameTargets>& kept = renderer.keptTargets().frame;
    if (kept && kept->width == width && kept->height == height && kept->samples == samples) return *kept;
    kept.reset();  // before the new ones are made, so that both never take memory at once
    kept = createFrameTargets(renderer, width, height, samples);
    return *kept;
}

std::vector<float> readFrame(FrameRenderer& renderer, const FrameTargets& targets) {
    ID3D11DeviceContext* context = renderer.context();
    if (targets.samples > 1) {
        // A multisampled target cannot be copied straight into single-sample staging, so it is
        // resolved first.
        context->ResolveSubresource(targets.resolveBuffer.Get(), 0, targets.frameBuffer.Get(), 0, colorFormat);
        context->CopyResource(targets.readbackBuffer.Get(), targets.resolveBuffer.Get());
    } else {
        context->CopyResource(targets.readbackBuffer.Get(), targets.frameBuffer.Get());
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Mapping for reading waits until the copies above have finished on the GPU.
    renderer.call("Read frame",
                  [&] { return context->Map(targets.readbackBuffer.Get(), 0, D3D11_MAP_READ, 0, &mapped); });
    const ScopedUnmap unmap{context, targets.readbackBuffer.Get()};
    // The driver's row pitch is passed along, since mapped rows can be longer than width * 16
    // bytes.
    return unpackRows(mapped.pData, mapped.RowPitch, targets.width, targets.height);
}

}  // namespace qf
