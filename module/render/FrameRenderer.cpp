/*
 * Builds a renderer's Direct3D 11 device and the fixed pipeline its frames draw with, then binds
 * and updates the state that both passes share. The constructor creates the device for the chosen
 * driver, compiles three shaders and creates the layout, constant buffer, samplers, rasterizers,
 * blend and depth states and a 1x1 white texture. Every creation goes through call, so a failure
 * throws with its label, and a device-lost result marks the renderer lost. bindSharedPipeline is
 * called before drawing, and uploadState rewrites the whole constant buffer.
 */
#include "render/FrameRenderer.h"

#include "render/PipelineDescs.h"
#include "render/ShaderCompiler.h"
#include "render/ShaderState.h"

namespace qf {

using Microsoft::WRL::ComPtr;

FrameRenderer::FrameRenderer(bool warp) : warp_(warp) {
    // Only feature level 11.0 is requested, so a device that lacks it fails here and the
    // constructor throws.
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    call("Create D3D11 device", [&] {
        return D3D11CreateDevice(nullptr, warp ? D3D_DRIVER_TYPE_WARP : D3D_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                 &level, 1, D3D11_SDK_VERSION, &device_, nullptr, &context_);
    });
    createPipeline();
}

bool FrameRenderer::deviceLost() const {
    // The device counts as lost either when an earlier call saw a lost result or when it now
    // reports any removal reason.
    return deviceLost_ || device_->GetDeviceRemovedReason() != S_OK;
}

void FrameRenderer::createPipeline() {
    // The compiler is loaded and the three entry points compiled each time a renderer is built.
    const pD3DCompile compile = loadShaderCompiler();
    const ComPtr<ID3DBlob> vsCode = compileShader(compile, "vs", "vs_5_0");
    const ComPtr<ID3DBlob> psCode = compileShader(compile, "ps", "ps_5_0");
    const ComPtr<ID3DBlob> shadowCode = compileShader(compile, "shadowPS", "ps_5_0");
    RendererPipeline& p = pipeline_;
    ID3D11Device* device = device_.Get();

    call("Vertex shader", [&] {
        return device->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), nullptr,
                                          &p.vertexShader);
    });
    call("Pixel shader", [&] {
        return device->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), nullptr,
                                         &p.pixelShader);
    });
    call("Shadow shader", [&] {
        return device->CreatePixelShader(shadowCode->GetBufferPointer(), shadowCode->GetBufferSize(), nullptr,
                                         &p.shadowShader);
    });
    const auto elements = inputElements();
    // The layout is checked against the vertex shader's input signature, which is why the vertex
    // bytecode is passed here too.
    call("Vertex layout", [&] {
        return device->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()),
                                         vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &p.inputLayout);
    });

    D3D11_BUFFER_DESC constants{};
    // The buffer holds exactly one ShaderState; default usage lets uploadState replace it with
    // UpdateSubresource.
    constants.ByteWidth = sizeof(ShaderState);
    constants.Usage = D3D11_USAGE_DEFAULT;
    constants.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    call("Constants", [&] { return device->CreateBuffer(&constants, nullptr, &p.constants); });

    const D3D11_SAMPLER_DESC wrapping = wrappingSamplerDesc(), artwork = artworkSamplerDesc(),
                             shadow = shadowSamplerDesc();
    call("Sampler", [&] { return device->CreateSamplerState(&wrapping, &p.sampler); });
    call("Artwork sampler", [&] { return device->CreateSamplerState(&artwork, &p.artworkSampler); });
    call("Shadow sampler", [&] { return device->CreateSamplerState(&shadow, &p.shadowSampler); });

    const D3D11_RASTERIZER_DESC raster = rasterizerDesc(), shadowRaster = shadowRasterizerDesc();
    call("Rasterizer", [&] { return device->CreateRasterizerState(&raster, &p.rasterizer); });
    call("Shadow rasterizer", [&] { return device->CreateRasterizerState(&shadowRaster, &p.shadowRasterizer); });

    const D3D11_BLEND_DESC blend = blendDesc();
    call("Blend state", [&] { return device->CreateBlendState(&blend, &p.blend); });

    // The opaque pass gets depthDesc(true) and the transparent pass depthDesc(false).
    const D3D11_DEPTH_STENCIL_DESC depth = depthDesc(true), transparentDepth = depthDesc(false);
    call("Depth state", [&] { return device->CreateDepthStencilState(&depth, &p.depth); });
    call("Transparent depth state",
         [&] { return device->CreateDepthStencilState(&transparentDepth, &p.transparentDepth); });

    // Parts without an image sample this; it is neither cached nor counted.
    Image white;
    white.width = white.height = 1;
    white.rgba = {1, 1, 1, 1};
    // The white image passes through the same size and buffer checks as artwork, but it stays
    // outside textureCache_ and textureBytes_.
    p.whiteTexture = createArtworkTexture(white);
}

void FrameRenderer::bindSharedPipeline() {
    ID3D11DeviceContext* context = context_.Get();
    context->IASetInputLayout(pipeline_.inputLayout.Get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(pipeline_.vertexShader.Get(), nullptr, 0);
    ID3D11Buffer* constants = pipeline_.constants.Get();
    // The same buffer is bound at b0 for the vertex and pixel stages, so one upload feeds both
    // shaders.
    context->VSSetConstantBuffers(0, 1, &constants);
    context->PSSetConstantBuffers(0, 1, &constants);
    ID3D11SamplerState* samplers[] = {pipeline_.sampler.Get(), pipeline_.shadowSampler.Get()};
    // drawRun later replaces slot 0 run by run with the artwork or wrapping sampler, while slot 1
    // keeps the shadow sampler.
    context->PSSetSamplers(0, 2, samplers);
}

void FrameRenderer::uploadState(const ShaderState& state) {
    // No box is given, so the whole buffer is overwritten; `state` must be a complete ShaderState.
    context_->UpdateSubresource(pipeline_.constants.Get(), 0, nullptr, &state, 0, 0);
}

}  // namespace qf
