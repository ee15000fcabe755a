#include "assets/RgbaImage.h"

#include <array>
#include <cmath>

#include "assets/ParallelWork.h"

namespace qf {

float srgbToLinear(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

namespace {

// Each channel's float depends only on its byte, so two 256-entry tables give exactly the
// per-value results at a fraction of the cost of a power per channel.
struct ByteToFloatTables {
    std::array<float, 256> plain{};
    std::array<float, 256> linear{};
    ByteToFloatTables() {
        for (int byte = 0; byte < 256; ++byte) {
            plain[byte] = static_cast<float>(byte) / 255.0f;
            linear[byte] = srgbToLinear(plain[byte]);
        }
    }
};

}  // namespace

void convertRgba8(const uint8_t* rgba8, size_t count, float* out, bool srgb) {
    static const ByteToFloatTables tables;
    const auto& colour = srgb ? tables.linear : tables.plain;
    const auto& alpha = tables.plain;
    constexpr size_t kPixelsPerRange = size_t{1} << 16;
    parallelFor(count / 4, kPixelsPerRange, [&](size_t first, size_t last) {
        for (size_t i = 4 * first; i < 4 * last; i += 4) {
            out[i] = colour[rgba8[i]];
            out[i + 1] = colour[rgba8[i + 1]];
            out[i + 2] = colour[rgba8[i + 2]];
            out[i + 3] = alpha[rgba8[i + 3]];
        }
    });
}

}  // namespace qf
