/*
 * Builds a complete 16-bit RGBA PNG in memory without any imaging library. encodePng16 lays out
 * the rows and the header, putChunk frames each chunk with its length and CRC, and storedZlib
 * wraps the row data in a zlib stream of uncompressed blocks that ends in an Adler-32 checksum.
 */
#include "simulator/images/Png16.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace sim {

namespace {

uint32_t crc32(const uint8_t* data, size_t size) {
    // Built once, on the first call, and shared by every later call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end, as the PNG chunk CRC
    // requires.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // b goes in the high 16 bits and a in the low; for empty data the result is 1.
    return (b << 16) | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts only the data, while the CRC covers type and data, so `start` is taken after
// the length is written.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& data) {
    constexpr size_t kBlock = 65535;
    std::vector<uint8_t> out{0x78, 0x01};
    size_t offset = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become a block of 65535 and a final
    // one of 4465. The do loop still writes one empty final block when data is empty.
    do {
        const size_t length = std::min(kBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);
        // The length goes little-endian, followed by its one's complement, which a reader checks
        // against it.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    putBigEndian(out, adler32(data));
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng16(uint32_t width, uint32_t height, const std::vector<uint16_t>& rgba) {
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(height) * (1 + size_t{width} * 8));
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        // Row y takes samples y * width * 4 up to (y + 1) * width * 4, e.g. rgba[8..15] for row 1
        // of a 2-pixel-wide image; each sample goes high byte first, as PNG stores them.
        for (size_t i = size_t{y} * width * 4; i < size_t{y + 1} * width * 4; ++i) {
            rows.push_back(static_cast<uint8_t>(rgba[i] >> 8));
            rows.push_back(static_cast<uint8_t>(rgba[i]));
        }
    }
    std::vector<uint8_t> header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {16, 6, 0, 0, 0});  // 16 bits, RGBA, deflate, no filter, no interlace

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(rows));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace sim
