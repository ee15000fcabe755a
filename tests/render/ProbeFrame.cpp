/*
 * Implements the probe frame on a renderer shared with the rest of the process. setShadowMap
 * builds a float texture array with every texel of a slice at one depth and keeps its view in
 * shadowMap_; each later draw binds that view at pixel-shader slot 1, or null if no map was set.
 * draw holds the renderer's frame lock throughout and makes fresh target, depth and readback
 * textures on each call. It renders shadow-caster parts into depth before the other parts, then
 * reads the float pixels back for pixel to index.
 */
#include "ProbeFrame.h"

#include <cstring>
#include <mutex>
#include <string>

#include "render/PipelineDescs.h"
#include "render/RendererSlots.h"

using Microsoft::WRL::ComPtr;

using qf::textureDesc;

ProbeFrame::ProbeFrame(bool warp) : renderer_(qf::acquireRenderer(warp)) {}

void ProbeFrame::drawPart(const qf::ModelPart& part) {
    qf::DrawItem item;
    item.mesh = part.mesh;
    std::string key;
    // key is passed only because getArtworkTexture takes it and is never read afterwards; parts
    // without a texture sample the pipeline's white texture.
    item.textureView = part.texture ? renderer_->getArtworkTexture(*part.texture, key).view
                                    : renderer_->pipeline().whiteTexture;
    item.instanceCount = 1;
    item.artwork = part.artwork;
    const qf::InstanceRecord record = qf::makeInstanceRecord(part);
    renderer_->drawInstances(item, {&record, 1});
}

void ProbeFrame::setShadowMap(int texels, const std::vector<float>& sliceDepths) {
    const auto slices = static_cast<UINT>(sliceDepths.size());
    D3D11_TEXTURE2D_DESC desc = textureDesc(texels, texels, DXGI_FORMAT_R32_FLOAT, D3D11_BIND_SHADER_RESOURCE);
    desc.ArraySize = slices;
    std::vector<std::vector<float>> values;
    std::vector<D3D11_SUBRESOURCE_DATA> data;
    // Each slice holds texels × texels copies of its depth: 16 texels with depths {0, 0, 0, 0, 1,
    // 0} give six slices of 256 floats, with slice 4 at 1. Every slice is built before data takes
    // pointers into them.
    for (float depth : sliceDepths) values.emplace_back(texels * texels, depth);
    for (const auto& slice : values) data.push_back({slice.data(), static_cast<UINT>(texels * sizeof(float)), 0});
    ComPtr<ID3D11Texture2D> texture;
    renderer_->call("Probe shadow map",
                    [&] { return renderer_->device()->CreateTexture2D(&desc, data.data(), &texture); });
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R32_FLOAT;
    view.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
    view.Texture2DArray.MipLevels = 1;
    view.Texture2DArray.ArraySize = slices;
    renderer_->call("Probe shadow view",
                    [&] { return renderer_->device()->CreateShaderResourceView(texture.Get(), &view, &shadowMap_); });
}

std::vector<float> ProbeFrame::draw(const std::vector<ProbePart>& parts, const qf::ShaderState& state) {
    // The lock covers set-up, both passes and the readback, so no other user of the shared
    // renderer can change the context in between.
    std::lock_guard lock(renderer_->frameLock());
    renderer_->beginFrame();
    ID3D11Device* device = renderer_->device();
    ID3D11DeviceContext* context = renderer_->context();
    const qf::RendererPipeline& pipeline = renderer_->pipeline();

    auto desc = textureDesc(size, size, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_BIND_RENDER_TARGET);
    ComPtr<ID3D11Texture2D> target, depth, readback;
    ComPtr<ID3D11RenderTargetView> targetView;
    ComPtr<ID3D11DepthStencilView> depthView;
    renderer_->call("Probe target", [&] { return device->CreateTexture2D(&desc, nullptr, &target); });
    renderer_->call("Probe view", [&] { return device->CreateRenderTargetView(target.Get(), nullptr, &targetView); });
    // A render target can't be mapped, so a CPU-readable staging twin receives the copy.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    renderer_->call("Probe readback", [&] { return device->CreateTexture2D(&desc, nullptr, &readback); });
    desc = textureDesc(size, size, DXGI_FORMAT_D32_FLOAT, D3D11_BIND_DEPTH_STENCIL);
    renderer_->call("Probe depth", [&] { return device->CreateTexture2D(&desc, nullptr, &depth); });
    renderer_->call("Probe depth view",
                    [&] { return device->CreateDepthStencilView(depth.Get(), nullptr, &depthView); });

    renderer_->bindSharedPipeline();
    const float clear[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(targetView.Get(), clear);
    context->ClearDepthStencilView(depthView.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    const D3D11_VIEWPORT viewport{0, 0, size, size, 0, 1};
    context->RSSetViewports(1, &viewport);
    context->OMSetBlendState(pipeline.blend.Get(), nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(pipeline.depth.Get(), 0);
    ID3D11ShaderResourceView* shadowMap = shadowMap_.Get();
    context->PSSetShaderResources(1, 1, &shadowMap);
    renderer_->uploadState(state);

    // First pass: depth only, with no colour target. Shadow-shader parts are drawn here in list
    // order, wherever they sit among the other parts.
    context->OMSetRenderTargets(0, nullptr, depthView.Get());
    context->RSSetState(pipeline.shadowRasterizer.Get());
    context->PSSetShader(pipeline.shadowShader.Get(), nullptr, 0);
    for (const ProbePart& probe : parts) {
        if (probe.shadowShader) drawPart(probe.part);
    }
    ID3D11RenderTargetView* targets[] = {targetView.Get()};
    // The same depth view stays bound, so depth written in the first pass can keep later parts
    // from drawing behind it.
    context->OMSetRenderTargets(1, targets, depthView.Get());
    context->RSSetState(pipeline.rasterizer.Get());
    context->PSSetShader(pipeline.pixelShader.Get(), nullptr, 0);
    for (const ProbePart& probe : parts) {
        if (!probe.shadowShader) drawPart(probe.part);
    }
    context->OMSetRenderTargets(0, nullptr, nullptr);

    context->CopyResource(readback.Get(), target.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    renderer_->call("Probe read", [&] { return context->Map(readback.Get(), 0, D3D11_MAP_READ, 0, &mapped); });
    std::vector<float> pixels(size * size * 4);
    // Rows are copied one at a time because RowPitch may exceed the 64 × 16 = 1024 bytes that a
    // row of four floats per pixel needs.
    for (int row = 0; row < size; ++row) {
        std::memcpy(&pixels[row * size * 4], static_cast<const char*>(mapped.pData) + row * mapped.RowPitch,
                    size * 16);
    }
    context->Unmap(readback.Get(), 0);
    // Resetting the context means no probe resources stay bound on the shared renderer.
    context->ClearState();
    return pixels;
}

std::array<float, 4> ProbeFrame::pixel(const std::vector<float>& pixels, int x, int y) {
    // x and y must lie in 0..63; the centre (32, 32) starts at float (32 × 64 + 32) × 4 = 8320.
    const float* p = &pixels[(y * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
