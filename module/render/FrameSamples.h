#pragma once
#include <cstdint>

namespace qf {

// Direct3D 11's limit on the bytes of one resource for an adapter with this much dedicated
// video memory: a quarter of it, but at least 128 MiB and at most 2048 MiB.
uint64_t maxResourceBytes(uint64_t dedicatedVideoMemory);

// Samples per pixel of a frame: 4 at quality 2 and above when the device offers 4 samples
// for the colour and depth formats and the 4x colour target (64 bytes a pixel) stays within
// the resource limit; else 1, which draws the same image without edge smoothing.
uint32_t sampleCountFor(int quality, bool deviceHas4x, uint32_t width, uint32_t height, uint64_t resourceLimit);

}  // namespace qf
