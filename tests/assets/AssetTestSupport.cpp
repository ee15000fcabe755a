/*
 * Builds test inputs for the asset tests: files written to disk, write times moved with the Win32
 * file-time calls, images encoded through the simulator's encoder, and pixel buffers of one
 * colour. The PNG helpers assemble files by hand. Each chunk gets a big-endian length and a CRC-32
 * over its type and data, and the image data is a zlib stream of stored blocks closed by an
 * Adler-32. The mutation helpers seed std::mt19937 with the given seed, so each seed reproduces
 * the same changed copy.
 */
#include "AssetTestSupport.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

#include "simulator/images/ImageFile.h"

namespace qf::test {

namespace {

// Owns a handle opened only for reading and writing attributes, with read and write sharing. The
// constructor throws when the open fails, and the destructor closes the handle.
class FileTimeHandle {
public:
    explicit FileTimeHandle(const std::filesystem::path& path)
        : handle_(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
    }
    ~FileTimeHandle() { CloseHandle(handle_); }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

void writeFile(const std::filesystem::path& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The stream state is checked after the write, so a failed open and a failed write both throw.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void shiftWriteTime(const std::filesystem::path& path, int64_t ticks) {
    FileTimeHandle file(path);
    FILETIME written{};
    if (!GetFileTime(file.get(), nullptr, nullptr, &written)) throw std::runtime_error("GetFileTime");
    // Joining the two 32-bit halves lets the addition carry from the low half into the high one. A
    // negative tick count wraps modulo 2^64, which moves the time earlier.
    ULARGE_INTEGER value{};
    value.LowPart = written.dwLowDateTime;
    value.HighPart = written.dwHighDateTime;
    value.QuadPart += ticks;
    written.dwLowDateTime = value.LowPart;
    written.dwHighDateTime = value.HighPart;
    if (!SetFileTime(file.get(), nullptr, nullptr, &written)) throw std::runtime_error("SetFileTime");
}

std::vector<uint8_t> encodeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                 ImageFormat format) {
    return sim::encodeImage(width, height, rgba,
                            format == ImageFormat::Png ? sim::ImageFormat::Png : sim::ImageFormat::Jpeg);
}

std::vector<uint8_t> solidRgba(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b,
                               uint8_t a) {
    // The width is widened to size_t before multiplying. For example, 40 by 24 pixels gives 3840
    // bytes.
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return rgba;
}


std::string withChangedDigits(const std::string& text, uint32_t seed) {
    std::vector<size_t> digits;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only digit positions are recorded, so names, keywords and punctuation stay as they were.
        if (text[i] >= '0' && text[i] <= '9') digits.push_back(i);
    }
    std::mt19937 random(seed);
    std::string changed = text;
    for (int edit = 0; edit < 2; ++edit) {
        changed[digits[random() % digits.size()]] = "0123456789"[random() % 10];
    }
    // Seeds 0, 4, 8 and so on also turn one digit into a minus sign.
    if (seed % 4 == 0) changed[digits[random() % digits.size()]] = '-';
    return changed;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit chunk, read as four 6-bit indices. Missing bytes count as zero
        // and their characters become '='. For example, the single byte 'M' (0x4D) gives "TQ==".
        const uint32_t chunk = uint32_t{bytes[i]} << 16 |
                               (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += digits[chunk >> 18 & 63];
        text += digits[chunk >> 12 & 63];
        text += i + 1 < bytes.size() ? digits[chunk >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return text;
}

namespace {

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so it decides
        // without a branch whether the polynomial is XORed in.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> pngFile(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const PngChunk& chunk : chunks) {
        appendBigEndian(png, static_cast<uint32_t>(chunk.data.size()));
        // The CRC starts at the type, so it covers the type and data but not the length.
        const size_t typeAt = png.size();
        png.insert(png.end(), chunk.type.begin(), chunk.type.end());
        png.insert(png.end(), chunk.data.begin(), chunk.data.end());
        appendBigEndian(png, crc32(&png[typeAt], png.size() - typeAt));
    }
    return png;
}

PngChunk pngHeader(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
    PngChunk header{"IHDR", {}};
    appendBigEndian(header.data, width);
    appendBigEndian(header.data, height);
    // The compression, filter and interlace methods are all 0, which makes the header data 13
    // bytes.
    header.data.insert(header.data.end(), {bitDepth, colourType, 0, 0, 0});
    return header;
}

PngChunk pngRows(const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), row.begin(), row.end());
    }
    PngChunk data{"IDAT", {0x78, 0x01}};
    size_t at = 0;
    do {  // stored blocks of at most 65535 bytes, the last one marked final
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const auto lengthLow = static_cast<uint8_t>(length);
        const auto lengthHigh = static_cast<uint8_t>(length >> 8);
        // The block header byte is 1 only on the last block. Then come the length and its one's
        // complement, each with the low byte first. For example, 70000 raw bytes give a 65535-byte
        // block and a final 4465-byte one.
        data.data.insert(data.data.end(), {uint8_t(at + length == raw.size() ? 1 : 0), lengthLow,
                                           lengthHigh, uint8_t(~lengthLow), uint8_t(~lengthHigh)});
        data.data.insert(data.data.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;  // Adler-32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(data.data, b << 16 | a);
    return data;
}

std::vector<uint8_t> withChangedBytes(const std::vector<uint8_t>& bytes, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> changed = bytes;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int edit = 0; edit < edits; ++edit) {
        changed[random() % changed.size()] = static_cast<uint8_t>(random());
    }
    // Seeds divisible by 5 also cut the copy to a random length, from 0 up to one byte short of
    // the original.
    if (seed % 5 == 0) changed.resize(random() % changed.size());
    return changed;
}

}  // namespace qf::test
