#include "AssetTestSupport.h"

#include <objbase.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

#include "simulator/render/ImageFile.h"

namespace qf::test {

namespace {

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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void shiftWriteTime(const std::filesystem::path& path, int64_t ticks) {
    FileTimeHandle file(path);
    FILETIME written{};
    if (!GetFileTime(file.get(), nullptr, nullptr, &written)) throw std::runtime_error("GetFileTime");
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
        if (text[i] >= '0' && text[i] <= '9') digits.push_back(i);
    }
    std::mt19937 random(seed);
    std::string changed = text;
    for (int edit = 0; edit < 2; ++edit) {
        changed[digits[random() % digits.size()]] = "0123456789"[random() % 10];
    }
    if (seed % 4 == 0) changed[digits[random() % digits.size()]] = '-';
    return changed;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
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

}  // namespace qf::test
