#pragma once
#include <d3d11.h>

#include <array>

namespace qf {

// The descriptions of the renderer's fixed pipeline objects, as plain values.

// Slot 0 per vertex (Vertex, 32 bytes), slot 1 per instance (InstanceRecord, 176 bytes).
std::array<D3D11_INPUT_ELEMENT_DESC, 14> inputElements();

D3D11_SAMPLER_DESC wrappingSamplerDesc();
D3D11_SAMPLER_DESC artworkSamplerDesc();  // clamps to a transparent border
D3D11_SAMPLER_DESC shadowSamplerDesc();   // less-or-equal comparison, lit border

D3D11_RASTERIZER_DESC rasterizerDesc();
D3D11_RASTERIZER_DESC shadowRasterizerDesc();

// Premultiplied colour over what is already drawn.
D3D11_BLEND_DESC blendDesc();

D3D11_DEPTH_STENCIL_DESC depthDesc(bool writesDepth);

// A single 2D texture: one mip, one array slice, one sample, default usage.
D3D11_TEXTURE2D_DESC textureDesc(UINT width, UINT height, DXGI_FORMAT format, UINT bindFlags);

}  // namespace qf
