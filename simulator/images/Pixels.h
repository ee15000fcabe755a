#pragma once
// Pixels as the simulated host keeps them: images decoded from footage files, and worlds
// (the host's image buffers) of 8, 16 or 32 bits per channel with padded rows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hostapi/world.h"

namespace sim {

// Straight (not premultiplied) red, green, blue, alpha.
struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// Straight colour over straight colour.
Color over(const Color& front, const Color& back);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // row after row from the top
};

// Bytes after each row of a world the host makes, unless a test asks for other padding. Every
// world is padded, as the host's may be, so that a plug-in stepping rows by width instead of
// by row bytes shears the picture.
constexpr size_t kWorldRowPadding = 16;

// One world's pixels in the host's layout: alpha, red, green, blue per pixel; rows
// `rowBytes` apart.
struct WorldPixels {
    AEGP_WorldType type = AEGP_WorldType_8;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> bytes;

    // Cleared to transparent black; `rowPadding` bytes (rounded up to a multiple of 4)
    // follow each row. No padding at all is refused.
    WorldPixels(AEGP_WorldType type, int width, int height, size_t rowPadding = kWorldRowPadding);

    static size_t pixelSize(AEGP_WorldType type);
    void* base() { return bytes.data(); }
    // 8- and 16-bit channels are read as a fraction of full scale (255, 32768).
    Color get(int x, int y) const;
    // 8- and 16-bit channels are clamped to 0..1 and rounded; float is stored as it is.
    void set(int x, int y, const Color& color);
    void fill(const Color& color);
};

}  // namespace sim
