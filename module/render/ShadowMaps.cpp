/*
 * Creates the shadow-map texture array, keeps it on the renderer between frames, and renders each
 * face's depth into it. createShadowTargets makes one array with one depth view per slice and one
 * shader view over all of them. keptShadowTargets reuses that array while the size and face count
 * match. renderShadowMaps binds the shadow rasterizer, shader and depth state, then for each face
 * swaps that face's matrix into the shared state, uploads it, clears the face and draws every run.
 */
#include "render/ShadowMaps.h"

#include "render/PipelineDescs.h"

namespace qf {

using Microsoft::WRL::ComPtr;

ShadowTargets createShadowTargets(FrameRenderer& renderer, uint32_t size, uint32_t faces) {
    ID3D11Device* device = renderer.device();
    ShadowTargets targets;
    targets.size = size;
    targets.faces = faces;
    // The typeless format lets the same memory be bound as D32_FLOAT depth and read as R32_FLOAT
    // by the shader; a depth format alone could not be sampled.
    D3D11_TEXTURE2D_DESC desc = textureDesc(size, size, DXGI_FORMAT_R32_TYPELESS,
                                            D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_DEPTH_STENCIL);
    desc.ArraySize = faces;
    ComPtr<ID3D11Texture2D> slices;
    renderer.call("Shadow maps", [&] { return device->CreateTexture2D(&desc, nullptr, &slices); });

    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32_FLOAT;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
    viewDesc.Texture2DArray.MipLevels = 1;
    viewDesc.Texture2DArray.ArraySize = faces;
    renderer.call("Shadow view",
                  [&] { return device->CreateShaderResourceView(slices.Get(), &viewDesc, &targets.view); });

    // Each depth view covers only its own slice, so faces render one at a time while the main pass
    // reads the whole array through one view.
    targets.depthViews.resize(faces);
    for (uint32_t face = 0; face < faces; ++face) {
        D3D11_DEPTH_STENCIL_VIEW_DESC depthDesc{};
        depthDesc.Format = DXGI_FORMAT_D32_FLOAT;
        depthDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        depthDesc.Texture2DArray.FirstArraySlice = face;
        depthDesc.Texture2DArray.ArraySize = 1;
        renderer.call("Shadow depth", [&] {
            return device->CreateDepthStencilView(slices.Get(), &depthDesc, &targets.depthViews[face]);
        });
    }
    return targets;
}

namespace {

// The renderer's kept slices, made again only when the size or the number of faces differs.
const ShadowTargets& keptShadowTargets(FrameRenderer& renderer, uint32_t size, uint32_t faces) {
    std::optional<ShadowTargets>& kept = renderer.keptTargets().shadow;
    if (kept && kept->size == size && kept->faces == faces) return *kept;
    kept.reset();  // before the new ones are made, so that both never take memory at once
    kept = createShadowTargets(renderer, size, faces);
    return *kept;
}

}  // namespace

ComPtr<ID3D11ShaderResourceView> renderShadowMaps(FrameRenderer& renderer, const DrawList& list,
                                                  std::span<const DrawRun> runs, uint32_t faceCount,
                                                  ShaderState& state,
                                                  const std::function<void(unsigned, unsigned)>& progress) {
    // With no faces nothing is created or kept, the state is left untouched and the main pass gets
    // a null view.
    if (faceCount == 0) return nullptr;
    ID3D11DeviceContext* context = renderer.context();
    // This is the same size the shader uses for its texel step t = 1 / size; for example, 2048
    // gives steps of about 0.00049.
    const auto size = static_cast<UINT>(state.countQuality[2]);
    const ShadowTargets& targets = keptShadowTargets(renderer, size, faceCount);

    const RendererPipeline& pipeline = renderer.pipeline();
    const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(size), static_cast<float>(size), 0, 1};
    context->RSSetViewports(1, &viewport);
    context->RSSetState(pipeline.shadowRasterizer.Get());
    context->PSSetShader(pipeline.shadowShader.Get(), nullptr, 0);
    context->OMSetDepthStencilState(pipeline.depth.Get(), 0);
    for (uint32_t face = 0; face < faceCount; ++face) {
        // The total is faceCount + 1: with 6 faces this reports 0 to 5 of 7, leaving the last step
        // unreported here.
        if (progress) progress(face, faceCount + 1);
        // The state is left holding the last face's matrix, so the main pass must set its own
        // view-projection before uploading.
        state.viewProjection = state.shadowMatrices[face];
        renderer.uploadState(state);
        ID3D11DepthStencilView* depthView = targets.depthViews[face].Get();
        context->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
        // No colour targets are bound: only depth is written, and shadowPS only discards texels
        // whose alpha is too low.
        context->OMSetRenderTargets(0, nullptr, depthView);
        for (const DrawRun& run : runs) renderer.drawRun(list.items, list.records, run);
    }
    // Unbinding the depth views lets the array be bound for reading in the main pass; Direct3D 11
    // does not let one resource be bound for output and input at once.
    context->OMSetRenderTargets(0, nullptr, nullptr);
    return targets.view;
}

}  // namespace qf
