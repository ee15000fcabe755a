#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/RenderFrame.h"

namespace qf {

// What a frame drew, filled at the end of a successful frame.
struct RenderStats {
    uint32_t drawnParts = 0;   // parts that received an instance record
    uint32_t drawItems = 0;    // opaque batches plus translucent items
    uint32_t shadowFaces = 0;  // shadow-map slices rendered
    uint32_t samples = 1;      // 1 or 4
    uint64_t meshBytes = 0;    // the renderer's cached mesh bytes, before trimming
    uint64_t textureBytes = 0;
    uint8_t usedWarp = 0;
};

// Throws unless the frame has both sides, at most 8192 x 8192 pixels and no side longer
// than a Direct3D 11 texture allows.
void checkRenderDimensions(uint32_t width, uint32_t height);

// Draws the frame into premultiplied float RGBA, width x height x 4 values, row 0 first. A
// hardware frame that fails on a Direct3D call is drawn once more on WARP; every other
// failure, a host error raised by the progress callback included, leaves unchanged.
std::vector<float> renderScene(const RenderFrame& frame, bool warp, RenderStats* stats = nullptr);

// One attempt on the renderer of the given driver, holding its frame lock throughout.
std::vector<float> renderFrame(const RenderFrame& frame, bool warp, RenderStats* stats = nullptr);

// The renderer's name for the log.
std::string rendererName(bool usedWarp);

}  // namespace qf
