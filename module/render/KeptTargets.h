#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// The shadow-map slices of a frame: one texture array, sampled through one view, with a depth
// view per slice.
struct ShadowTargets {
    uint32_t size = 0;  // texels on each side of a slice
    uint32_t faces = 0;
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> view;
    std::vector<Microsoft::WRL::ComPtr<ID3D11DepthStencilView>> depthViews;
};

// Bytes of a frame's targets: float colour and depth per sample, the single-sample resolve
// buffer when there are several samples, and the float read-back buffer.
uint64_t frameTargetBytes(uint32_t width, uint32_t height, uint32_t samples);
// Bytes of the shadow-map slices: one float depth per texel.
uint64_t shadowTargetBytes(uint32_t size, uint32_t faces);

// What a renderer may keep of its frames' targets and shadow maps between frames, in bytes.
// 1920 x 1080 at four samples with sixteen 2048 x 2048 shadow slices fits; larger frames make
// their targets again each frame rather than pin their memory.
constexpr uint64_t keptTargetBudget = 536'870'912;  // 512 MiB

// The targets and shadow maps of the last frame, kept so that the next frame of the same
// size, samples and faces need not make them again. Clearing every target each frame makes
// the old contents irrelevant.
struct KeptTargets {
    std::optional<FrameTargets> frame;
    std::optional<ShadowTargets> shadow;

    uint64_t bytes() const;
    // Lets go of the frame targets, then the shadow maps, while over the budget.
    void trimTo(uint64_t budget);
};

}  // namespace qf
