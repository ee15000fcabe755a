#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "render/FrameRenderer.h"

namespace qf {

// The main pass's colour and depth targets and the buffers the image is read back through.
struct FrameTargets {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t samples = 1;
    Microsoft::WRL::ComPtr<ID3D11Texture2D> frameBuffer;
    Microsoft::WRL::ComPtr<ID3D11RenderTargetView> frameView;
    Microsoft::WRL::ComPtr<ID3D11Texture2D> depthBuffer;
    Microsoft::WRL::ComPtr<ID3D11DepthStencilView> depthView;
    Microsoft::WRL::ComPtr<ID3D11Texture2D> resolveBuffer;  // only with more than one sample
    Microsoft::WRL::ComPtr<ID3D11Texture2D> readbackBuffer;
};

// Samples per pixel this renderer gives a frame of this size and quality.
uint32_t frameSampleCount(FrameRenderer& renderer, int quality, uint32_t width, uint32_t height);

FrameTargets createFrameTargets(FrameRenderer& renderer, uint32_t width, uint32_t height, uint32_t samples);

// Resolves and copies the drawn frame to memory: width x height x 4 floats, row 0 first.
std::vector<float> readFrame(FrameRenderer& renderer, const FrameTargets& targets);

}  // namespace qf
