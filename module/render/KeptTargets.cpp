/*
 * Sizes kept frame and shadow targets in bytes and drops them to fit a budget.
 */
#include "render/KeptTargets.h"

namespace qf {

uint64_t frameTargetBytes(uint32_t width, uint32_t height, uint32_t samples) {
    constexpr uint64_t colorBytes = 16, depthBytes = 4;
    // Four samples give 4 × 20 + 16 + 16 = 112 bytes per pixel. One sample gives 20 + 16 = 36.
    const uint64_t perPixel = samples * (colorBytes + depthBytes) + (samples > 1 ? colorBytes : 0) + colorBytes;
    return uint64_t{width} * height * perPixel;
}

uint64_t shadowTargetBytes(uint32_t size, uint32_t faces) { return uint64_t{size} * size * 4 * faces; }

uint64_t KeptTargets::bytes() const {
    return (frame ? frameTargetBytes(frame->width, frame->height, frame->samples) : 0) +
           (shadow ? shadowTargetBytes(shadow->size, shadow->faces) : 0);
}

void KeptTargets::trimTo(uint64_t budget) {
    // Frame targets go first. Shadow maps go only if the total still exceeds the budget.
    if (bytes() > budget) frame.reset();
    if (bytes() > budget) shadow.reset();
}

}  // namespace qf
