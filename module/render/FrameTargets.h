#pragma once
#include <d3d11.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "render/FrameRenderer.h"
#include "render/KeptTargets.h"

namespace qf {

// Samples per pixel this renderer gives a frame of this size and quality.
uint32_t frameSampleCount(FrameRenderer& renderer, int quality, uint32_t width, uint32_t height);

FrameTargets createFrameTargets(FrameRenderer& renderer, uint32_t width, uint32_t height, uint32_t samples);

// The renderer's kept targets, made again only when the size or the sample count differs.
const FrameTargets& keptFrameTargets(FrameRenderer& renderer, uint32_t width, uint32_t height, uint32_t samples);

// Resolves and copies the drawn frame to memory: width x height x 4 floats, row 0 first.
std::vector<float> readFrame(FrameRenderer& renderer, const FrameTargets& targets);

}  // namespace qf
