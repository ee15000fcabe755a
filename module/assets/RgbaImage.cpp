#include "assets/RgbaImage.h"

#include <array>
#include <cmath>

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

std::shared_ptr<Image> imageFromRgba8(uint32_t width, uint32_t height,
                                      const std::vector<uint8_t>& rgba8, std::string key,
                                      bool srgb) {
    static const ByteToFloatTables tables;
    const auto& colour = srgb ? tables.linear : tables.plain;

    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->key = std::move(key);
    image->rgba.resize(rgba8.size());
    for (size_t i = 0; i + 3 < rgba8.size(); i += 4) {
        image->rgba[i] = colour[rgba8[i]];
        image->rgba[i + 1] = colour[rgba8[i + 1]];
        image->rgba[i + 2] = colour[rgba8[i + 2]];
        image->rgba[i + 3] = tables.plain[rgba8[i + 3]];
    }
    return image;
}

}  // namespace qf
