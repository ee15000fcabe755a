/*
 * Chooses samples per pixel from quality, 4x support and a byte limit scaled from dedicated video
 * memory.
 */
#include "render/FrameSamples.h"

#include <algorithm>

namespace qf {

uint64_t maxResourceBytes(uint64_t dedicatedVideoMemory) {
    constexpr uint64_t mebibyte = 1024 * 1024;
    return std::clamp(dedicatedVideoMemory / 4, 128 * mebibyte, 2048 * mebibyte);
}

uint32_t sampleCountFor(int quality, bool deviceHas4x, uint32_t width, uint32_t height, uint64_t resourceLimit) {
    if (quality < 2 || !deviceHas4x) return 1;
    constexpr uint64_t bytesPer4xPixel = 4 * 16;  // four R32G32B32A32 samples
    // 1920 x 1080 needs 132,710,400 bytes, under 128 MiB, so 4.
    return uint64_t{width} * height * bytesPer4xPixel > resourceLimit ? 1 : 4;
}

}  // namespace qf
