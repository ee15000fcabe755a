/*
 * Copies each row's width * 4 floats out of a row-pitched source and skips the padding. E.g. width
 * 3 is 48 bytes per row, so with a pitch of 64 the last 16 bytes of each source row are dropped.
 */
#include "render/PitchedRows.h"

#include <cstring>

namespace qf {

std::vector<float> unpackRows(const void* source, size_t rowPitch, uint32_t width, uint32_t height) {
    const size_t rowFloats = size_t{width} * 4;
    std::vector<float> pixels(rowFloats * height, 0.0f);
    const auto* rows = static_cast<const unsigned char*>(source);
    for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(&pixels[row * rowFloats], rows + row * rowPitch, rowFloats * sizeof(float));
    }
    return pixels;
}

}  // namespace qf
