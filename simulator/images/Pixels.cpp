/*
 * Converts between float straight colours and the host's packed pixel layouts, and composites one
 * straight colour over another. get and set locate a pixel by row bytes and pixel size, then copy
 * a whole host pixel struct through memcpy, so the byte buffer need not be aligned for that
 * struct.
 */
#include "simulator/images/Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "hostapi/pf_pixel.h"

namespace sim {

namespace {

template <typename Channel>
Channel quantise(float value, float fullScale) {
    // Rounds to nearest after clamping, e.g. 0.5 at 255 gives 127.5 and so 128; out-of-range
    // values saturate at 0 or full scale.
    return static_cast<Channel>(std::lround(std::clamp(value, 0.0f, 1.0f) * fullScale));
}

}  // namespace

Color over(const Color& front, const Color& back) {
    // Both colours are straight, so each channel is weighted by its alpha and the sum divided by
    // the result's alpha: red 1 at alpha 0.5 over red 0 at alpha 1 gives alpha 1 and red 0.5.
    const float alpha = front.alpha + back.alpha * (1 - front.alpha);
    // Both fully transparent: returns transparent black instead of dividing by zero.
    if (alpha <= 0) return {};
    auto mix = [&](float f, float b) {
        return (f * front.alpha + b * back.alpha * (1 - front.alpha)) / alpha;
    };
    return {mix(front.red, back.red), mix(front.green, back.green), mix(front.blue, back.blue), alpha};
}

size_t WorldPixels::pixelSize(AEGP_WorldType type) {
    switch (type) {
        case AEGP_WorldType_8: return sizeof(PF_Pixel8);
        case AEGP_WorldType_16: return sizeof(PF_Pixel16);
        case AEGP_WorldType_32: return sizeof(PF_PixelFloat);
        default: throw std::invalid_argument("no such world type");
    }
}

WorldPixels::WorldPixels(AEGP_WorldType worldType, int w, int h, size_t rowPadding)
    : type(worldType), width(w), height(h) {
    if (w < 0 || h < 0) throw std::invalid_argument("negative world size");
    if (rowPadding == 0) throw std::invalid_argument("a world without row padding");
    // Padding is rounded up to a multiple of 4, e.g. 5 becomes 8, and sits after each row's
    // pixels.
    rowBytes = static_cast<size_t>(w) * pixelSize(type) + (rowPadding + 3) / 4 * 4;
    bytes.assign(rowBytes * static_cast<size_t>(h), 0);
}

Color WorldPixels::get(int x, int y) const {
    // No bounds check here: x and y must lie within the world.
    const uint8_t* p = bytes.data() + static_cast<size_t>(y) * rowBytes + x * pixelSize(type);
    if (type == AEGP_WorldType_8) {
        PF_Pixel8 px;
        std::memcpy(&px, p, sizeof px);
        return {px.red / 255.0f, px.green / 255.0f, px.blue / 255.0f, px.alpha / 255.0f};
    }
    if (type == AEGP_WorldType_16) {
        PF_Pixel16 px;
        std::memcpy(&px, p, sizeof px);
        // The 16-bit full scale is 32768, not 65535, so a stored 32768 reads as 1.0.
        return {px.red / 32768.0f, px.green / 32768.0f, px.blue / 32768.0f, px.alpha / 32768.0f};
    }
    PF_PixelFloat px;
    std::memcpy(&px, p, sizeof px);
    return {px.red, px.green, px.blue, px.alpha};
}

void WorldPixels::set(int x, int y, const Color& c) {
    uint8_t* p = bytes.data() + static_cast<size_t>(y) * rowBytes + x * pixelSize(type);
    if (type == AEGP_WorldType_8) {
        // The struct is filled alpha first, matching the host's alpha, red, green, blue order.
        const PF_Pixel8 px{quantise<A_u_char>(c.alpha, 255), quantise<A_u_char>(c.red, 255),
                           quantise<A_u_char>(c.green, 255), quantise<A_u_char>(c.blue, 255)};
        std::memcpy(p, &px, sizeof px);
    } else if (type == AEGP_WorldType_16) {
        const PF_Pixel16 px{quantise<A_u_short>(c.alpha, 32768), quantise<A_u_short>(c.red, 32768),
                            quantise<A_u_short>(c.green, 32768), quantise<A_u_short>(c.blue, 32768)};
        std::memcpy(p, &px, sizeof px);
    } else {
        const PF_PixelFloat px{c.alpha, c.red, c.green, c.blue};
        std::memcpy(p, &px, sizeof px);
    }
}

void WorldPixels::fill(const Color& color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) set(x, y, color);
    }
}

}  // namespace sim
