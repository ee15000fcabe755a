/*
 * Builds Direct3D 11 description structs by value for the input layout, samplers, rasterizer,
 * blend, depth and texture states. Each starts zeroed and sets only the fields it names, so every
 * other field keeps Direct3D's zero meaning. Nothing here creates device objects.
 */
#include "render/PipelineDescs.h"

#include <cfloat>

namespace qf {

namespace {

D3D11_INPUT_ELEMENT_DESC perVertex(const char* semantic, DXGI_FORMAT format, UINT offset) {
    // Input slot 0, advancing once per vertex.
    return {semantic, 0, format, 0, offset, D3D11_INPUT_PER_VERTEX_DATA, 0};
}

D3D11_INPUT_ELEMENT_DESC perInstance(const char* semantic, UINT index, UINT offset) {
    // Input slot 1, one float4 per element, advancing once per instance (step rate 1).
    return {semantic, index, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, offset, D3D11_INPUT_PER_INSTANCE_DATA, 1};
}

D3D11_SAMPLER_DESC samplerDesc(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address,
                               D3D11_COMPARISON_FUNC comparison, float border) {
    D3D11_SAMPLER_DESC desc{};
    desc.Filter = filter;
    desc.AddressU = desc.AddressV = desc.AddressW = address;
    desc.ComparisonFunc = comparison;
    // One value fills all four border channels: 0 gives transparent black, 1 gives a depth of 1.
    for (float& channel : desc.BorderColor) channel = border;
    // MinLOD stays 0 and MaxLOD is unbounded, so any mip level can be sampled.
    desc.MaxLOD = FLT_MAX;
    return desc;
}

}  // namespace

std::array<D3D11_INPUT_ELEMENT_DESC, 14> inputElements() {
    // Per vertex the elements take 12 + 12 + 8 = 32 bytes. Per instance, two matrices are passed
    // as four float4 rows each (offsets 0-48 and 64-112). COLOR, PARAMS and BIAS follow at 128,
    // 144 and 160, ending at 176 bytes.
    return {
        perVertex("POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0),
        perVertex("NORMAL", DXGI_FORMAT_R32G32B32_FLOAT, 12),
        perVertex("TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 24),
        perInstance("WORLD", 0, 0),
        perInstance("WORLD", 1, 16),
        perInstance("WORLD", 2, 32),
        perInstance("WORLD", 3, 48),
        perInstance("NORM", 0, 64),
        perInstance("NORM", 1, 80),
        perInstance("NORM", 2, 96),
        perInstance("NORM", 3, 112),
        perInstance("COLOR", 0, 128),
        perInstance("PARAMS", 0, 144),
        perInstance("BIAS", 0, 160),
    };
}

// Non-comparison filters ignore the comparison function, but Direct3D validates it: 0 is
// not a valid value there, so these samplers name NEVER.
D3D11_SAMPLER_DESC wrappingSamplerDesc() {
    return samplerDesc(D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_COMPARISON_NEVER, 0);
}

D3D11_SAMPLER_DESC artworkSamplerDesc() {
    return samplerDesc(D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_BORDER, D3D11_COMPARISON_NEVER, 0);
}

D3D11_SAMPLER_DESC shadowSamplerDesc() {
    // With LESS_EQUAL against a border depth of 1, a lookup outside the map passes for any depth
    // up to 1, so it counts as lit.
    return samplerDesc(D3D11_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_BORDER,
                       D3D11_COMPARISON_LESS_EQUAL, 1);
}

D3D11_RASTERIZER_DESC rasterizerDesc() {
    D3D11_RASTERIZER_DESC desc{};
    desc.FillMode = D3D11_FILL_SOLID;
    // No culling, so back faces, such as the back of a plane, are drawn too.
    desc.CullMode = D3D11_CULL_NONE;
    desc.DepthClipEnable = TRUE;
    desc.MultisampleEnable = TRUE;
    return desc;
}

D3D11_RASTERIZER_DESC shadowRasterizerDesc() {
    D3D11_RASTERIZER_DESC desc = rasterizerDesc();
    // Constant and slope-scaled bias push shadow-map depths back, so surfaces don't shadow
    // themselves.
    desc.DepthBias = 100;
    desc.SlopeScaledDepthBias = 1.5f;
    // A light's near plane can lie beyond the parts right beside it; clamped to depth 0
    // instead of clipped, they still cast their shadows.
    desc.DepthClipEnable = FALSE;
    return desc;
}

D3D11_BLEND_DESC blendDesc() {
    D3D11_BLEND_DESC desc{};
    D3D11_RENDER_TARGET_BLEND_DESC& target = desc.RenderTarget[0];
    target.BlendEnable = TRUE;
    target.SrcBlend = target.SrcBlendAlpha = D3D11_BLEND_ONE;
    // Premultiplied over: result = source + destination * (1 - source alpha). E.g. (0.5, 0, 0,
    // 0.5) over opaque white gives (1, 0.5, 0.5, 1).
    target.DestBlend = target.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
    target.BlendOp = target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    return desc;
}

D3D11_DEPTH_STENCIL_DESC depthDesc(bool writesDepth) {
    D3D11_DEPTH_STENCIL_DESC desc{};
    desc.DepthEnable = TRUE;
    desc.DepthWriteMask = writesDepth ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    // LESS_EQUAL lets a fragment at exactly the stored depth pass.
    desc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    return desc;
}

D3D11_TEXTURE2D_DESC textureDesc(UINT width, UINT height, DXGI_FORMAT format, UINT bindFlags) {
    // CPU access and misc flags stay zero.
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = format;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = bindFlags;
    return desc;
}

}  // namespace qf
