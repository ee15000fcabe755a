#pragma once
// A minimal frame for probing the shader program: a 64x64 float target with depth on the
// process's renderer for one driver, parts drawn one instance each, pixels read back.
#include <d3d11.h>
#include <wrl/client.h>

#include <array>
#include <memory>
#include <vector>

#include "assets/ModelPart.h"
#include "render/FrameRenderer.h"
#include "render/ShaderState.h"

struct ProbePart {
    qf::ModelPart part;
    bool shadowShader = false;  // drawn first with shadowPS, into depth only
};

class ProbeFrame {
public:
    static constexpr int size = 64;

    explicit ProbeFrame(bool warp);

    // Clears to transparent black and depth 1, draws and returns size x size RGBA floats.
    std::vector<float> draw(const std::vector<ProbePart>& parts, const qf::ShaderState& state);

    // A shadow-map array of `texels` squared, one slice per depth with every texel at it,
    // bound at t1.
    void setShadowMap(int texels, const std::vector<float>& sliceDepths);

    static std::array<float, 4> pixel(const std::vector<float>& pixels, int x, int y);

private:
    // Draws the part as one instance with the shader bound.
    void drawPart(const qf::ModelPart& part);

    std::shared_ptr<qf::FrameRenderer> renderer_;
    Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> shadowMap_;
};
