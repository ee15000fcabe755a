#include "render/ShadowMaps.h"

#include "render/PipelineDescs.h"

namespace qf {

using Microsoft::WRL::ComPtr;

ComPtr<ID3D11ShaderResourceView> renderShadowMaps(FrameRenderer& renderer, const std::vector<DrawItem>& drawList,
                                                  uint32_t faceCount, ShaderState& state,
                                                  const std::function<void(unsigned, unsigned)>& progress) {
    if (faceCount == 0) return nullptr;
    ID3D11Device* device = renderer.device();
    ID3D11DeviceContext* context = renderer.context();
    const auto size = static_cast<UINT>(state.countQuality[2]);

    D3D11_TEXTURE2D_DESC desc = textureDesc(size, size, DXGI_FORMAT_R32_TYPELESS,
                                            D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_DEPTH_STENCIL);
    desc.ArraySize = faceCount;
    ComPtr<ID3D11Texture2D> slices;
    renderer.call("Shadow maps", [&] { return device->CreateTexture2D(&desc, nullptr, &slices); });

    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32_FLOAT;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
    viewDesc.Texture2DArray.MipLevels = 1;
    viewDesc.Texture2DArray.ArraySize = faceCount;
    ComPtr<ID3D11ShaderResourceView> view;
    renderer.call("Shadow view", [&] { return device->CreateShaderResourceView(slices.Get(), &viewDesc, &view); });

    std::vector<ComPtr<ID3D11DepthStencilView>> depthViews(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        D3D11_DEPTH_STENCIL_VIEW_DESC depthDesc{};
        depthDesc.Format = DXGI_FORMAT_D32_FLOAT;
        depthDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        depthDesc.Texture2DArray.FirstArraySlice = face;
        depthDesc.Texture2DArray.ArraySize = 1;
        renderer.call("Shadow depth",
                      [&] { return device->CreateDepthStencilView(slices.Get(), &depthDesc, &depthViews[face]); });
    }

    const RendererPipeline& pipeline = renderer.pipeline();
    const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(size), static_cast<float>(size), 0, 1};
    context->RSSetViewports(1, &viewport);
    context->RSSetState(pipeline.shadowRasterizer.Get());
    context->PSSetShader(pipeline.shadowShader.Get(), nullptr, 0);
    context->OMSetDepthStencilState(pipeline.depth.Get(), 0);
    for (uint32_t face = 0; face < faceCount; ++face) {
        if (progress) progress(face, faceCount + 1);
        state.viewProjection = state.shadowMatrices[face];
        renderer.uploadState(state);
        context->ClearDepthStencilView(depthViews[face].Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
        context->OMSetRenderTargets(0, nullptr, depthViews[face].Get());
        for (const DrawItem& item : drawList) renderer.drawInstances(item);
    }
    context->OMSetRenderTargets(0, nullptr, nullptr);
    return view;
}

}  // namespace qf
