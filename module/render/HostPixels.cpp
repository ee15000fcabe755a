/*
 * Converts pixels between the host's image buffers and the module's float red, green, blue, alpha
 * arrays. Each public function chooses the host pixel struct from the world type and runs a
 * templated row walker with a per-channel lambda. readRows scales host channels into floats, and
 * writeRows un-premultiplies the floats and sends each channel back through a clamping, rounding
 * lambda. Rows are found by stepping rowBytes, because a host row may be longer than width pixels.
 */
#include "render/HostPixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "hostapi/pf_pixel.h"

namespace qf {

namespace {

template <class Pixel>
const Pixel* rowOf(const void* base, size_t rowBytes, uint32_t y) {
    // The multiplication is done in size_t because rowBytes is size_t, so a large y times a wide
    // stride does not wrap at 32 bits.
    return reinterpret_cast<const Pixel*>(static_cast<const unsigned char*>(base) + y * rowBytes);
}

template <class Pixel>
Pixel* rowOf(void* base, size_t rowBytes, uint32_t y) {
    return reinterpret_cast<Pixel*>(static_cast<unsigned char*>(base) + y * rowBytes);
}

// Reads every pixel of the buffer, `channel` bringing full scale to 1.0.
template <class Pixel, class Channel>
void readRows(const void* base, size_t rowBytes, uint32_t width, uint32_t height, Channel channel, float* out) {
    for (uint32_t y = 0; y < height; ++y) {
        const Pixel* row = rowOf<Pixel>(base, rowBytes, y);
        // out moves 4 floats per pixel, so the caller must supply width × height × 4 floats.
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            out[0] = channel(row[x].red);
            out[1] = channel(row[x].green);
            out[2] = channel(row[x].blue);
            out[3] = channel(row[x].alpha);
        }
    }
}

template <class Pixel, class Channel>
void writeRows(const std::vector<float>& premultiplied, uint32_t width, uint32_t height, void* base,
               size_t rowBytes, Channel channel) {
    // premultiplied must hold at least width × height × 4 floats, and its size is not checked
    // against them.
    const float* in = premultiplied.data();
    for (uint32_t y = 0; y < height; ++y) {
        Pixel* row = rowOf<Pixel>(base, rowBytes, y);
        for (uint32_t x = 0; x < width; ++x, in += 4) {
            const float a = in[3];
            // An alpha at or below 1e-8 gives black rather than a huge quotient. For example,
            // premultiplied (0.25, 0.1, 0, 0.5) becomes straight (0.5, 0.2, 0).
            const std::array<float, 3> rgb =
                a > 1e-8f ? std::array<float, 3>{in[0] / a, in[1] / a, in[2] / a} : std::array<float, 3>{0, 0, 0};
            row[x].alpha = channel(a);
            row[x].red = channel(rgb[0]);
            row[x].green = channel(rgb[1]);
            row[x].blue = channel(rgb[2]);
        }
    }
}

// trunc(clamp(v, 0, 1) x full + 0.5); NaN reads as 0.
template <class Integer>
Integer scaledChannel(float value, float full) {
    // The comparison value > 0 is false for NaN, so NaN lands on 0. For example, 0.5 at full 255
    // gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which truncates to 255.
    const float clamped = value > 0 ? std::min(value, 1.0f) : 0.0f;
    return static_cast<Integer>(clamped * full + 0.5f);
}

}  // namespace

void appendPackedHostBytes(std::string& out, const void* base, size_t rowBytes, AEGP_WorldType type, uint32_t width,
                           uint32_t height) {
    // Any world type other than 8- or 16-bit is read as float pixels.
    const size_t pixelBytes = type == AEGP_WorldType_8 ? sizeof(PF_Pixel8)
                              : type == AEGP_WorldType_16 ? sizeof(PF_Pixel16)
                                                          : sizeof(PF_PixelFloat);
    const size_t packedRow = pixelBytes * width;
    const size_t start = out.size();
    // The string grows once by the packed size. A 10-pixel-wide 8-bit buffer gives 40-byte rows.
    out.resize(start + packedRow * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Only packedRow bytes are copied from each source row, so any padding up to rowBytes is
        // dropped.
        std::memcpy(&out[start + y * packedRow], static_cast<const unsigned char*>(base) + y * rowBytes, packedRow);
    }
}

std::vector<float> rgbaFromHost(const void* base, size_t rowBytes, AEGP_WorldType type, uint32_t width,
                                uint32_t height) {
    // Widening width to size_t before multiplying keeps the element count from overflowing 32
    // bits.
    std::vector<float> rgba(size_t{width} * height * 4);
    if (type == AEGP_WorldType_8) {
        readRows<PF_Pixel8>(base, rowBytes, width, height, [](A_u_char v) { return v / 255.0f; }, rgba.data());
    } else if (type == AEGP_WorldType_16) {
        // With full scale 32768, a channel of 32768 reads as 1.0 and 16384 reads as 0.5.
        readRows<PF_Pixel16>(base, rowBytes, width, height, [](A_u_short v) { return v * (1.0f / 32768.0f); },
                             rgba.data());
    } else {
        // Float channels pass through unchanged, including values outside 0..1.
        readRows<PF_PixelFloat>(base, rowBytes, width, height, [](float v) { return v; }, rgba.data());
    }
    return rgba;
}

void writeStraightToHost(const std::vector<float>& premultiplied, uint32_t width, uint32_t height,
                         AEGP_WorldType type, void* base, size_t rowBytes) {
    if (type == AEGP_WorldType_8) {
        writeRows<PF_Pixel8>(premultiplied, width, height, base, rowBytes,
                             [](float v) { return scaledChannel<A_u_char>(v, 255.0f); });
    } else if (type == AEGP_WorldType_16) {
        writeRows<PF_Pixel16>(premultiplied, width, height, base, rowBytes,
                              [](float v) { return scaledChannel<A_u_short>(v, 32768.0f); });
    } else {
        writeRows<PF_PixelFloat>(premultiplied, width, height, base, rowBytes, [](float v) { return v; });
    }
}

}  // namespace qf
