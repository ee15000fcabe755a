/*
 * Moves pixels between image files and the simulator's in-memory forms through the Windows Imaging
 * Component. decodeImageFile reads the first frame of a file, has WIC convert it to 8-bit RGBA and
 * turns each byte into a float Color. encodeImage swizzles 8-bit straight RGBA into the BGR or
 * BGRA layout it asks WIC for, and returns the encoded bytes from a memory stream. writePngFile
 * picks WIC's 8-bit encoding or the 16-bit encoder by world type, then writes the bytes to disk.
 * Each WIC failure becomes a std::runtime_error naming the step.
 */
#include "simulator/images/ImageFile.h"

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "simulator/common/ComForThisThread.h"
#include "simulator/images/Png16.h"

namespace sim {

namespace {

using Microsoft::WRL::ComPtr;

// The path's UTF-8 bytes go into the message unchanged, so the message holds the name as UTF-8
// whatever characters it contains.
void check(HRESULT result, const std::filesystem::path& file, const char* step) {
    if (FAILED(result)) {
        const std::u8string name = file.u8string();
        throw std::runtime_error("simulator: cannot read footage " +
                                 std::string(name.begin(), name.end()) + " (" + step + ")");
    }
}

void checkEncode(HRESULT result, const char* step) {
    if (FAILED(result)) throw std::runtime_error(std::string("simulator: cannot encode an image (") + step + ")");
}

// The world's straight RGBA, row after row, each channel clamped to 0..1 and scaled to `full`.
template <typename Channel>
std::vector<Channel> straightChannels(const WorldPixels& pixels, float full) {
    std::vector<Channel> rgba;
    rgba.reserve(static_cast<size_t>(pixels.width) * pixels.height * 4);
    // Adding 0.5 before the cast rounds to nearest, since the cast alone truncates: 0.5 at full
    // 255 gives 128.0 and so 128. The clamp keeps out-of-range float-world values from wrapping
    // the unsigned channel.
    const auto channel = [full](float v) { return static_cast<Channel>(std::clamp(v, 0.0f, 1.0f) * full + 0.5f); };
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // get yields fractions of full scale, so a 16-bit world's 32768 arrives as 1.0 and
            // comes out here as 65535.
            const Color c = pixels.get(x, y);
            rgba.insert(rgba.end(), {channel(c.red), channel(c.green), channel(c.blue), channel(c.alpha)});
        }
    }
    return rgba;
}

}  // namespace

Image decodeImageFile(const std::filesystem::path& file) {
    // Declared first so it outlives every COM pointer below, which are destroyed in reverse order
    // before it.
    const ComForThisThread com;

    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)), file, "imaging factory");
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                             WICDecodeMetadataCacheOnDemand, &decoder),
          file, "decoder");
    ComPtr<IWICBitmapFrameDecode> frame;
    // Only frame 0 is read; any further frames of the file are ignored.
    check(decoder->GetFrame(0, &frame), file, "frame");
    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(&converter), file, "converter");
    // Whatever the file's own format, the converter hands out four bytes per pixel in red, green,
    // blue, alpha order, which the loop below relies on.
    check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          file, "conversion");
    UINT width = 0, height = 0;
    check(converter->GetSize(&width, &height), file, "size");
    std::vector<BYTE> rgba(static_cast<size_t>(width) * height * 4);
    // A null rectangle copies the whole image; the stride is width * 4 because the buffer's rows
    // are packed with no padding.
    check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(rgba.size()), rgba.data()),
          file, "pixels");

    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    // Each group of four bytes becomes one Color scaled to 0..1, e.g. bytes 255, 128, 0, 255 give
    // 1.0, about 0.502, 0.0 and 1.0.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        image.pixels.push_back({rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f,
                                rgba[i + 3] / 255.0f});
    }
    return image;
}

std::vector<uint8_t> encodeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                 ImageFormat format) {
    const ComForThisThread com;
    std::vector<uint8_t> encoded;
    {
        ComPtr<IWICImagingFactory> factory;
        checkEncode(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&factory)),
              "factory");
        ComPtr<IStream> stream;
        // The stream owns its memory block and frees it on release, so the encoded bytes must be
        // copied out before this block ends.
        checkEncode(CreateStreamOnHGlobal(nullptr, TRUE, &stream), "stream");
        ComPtr<IWICBitmapEncoder> encoder;
        const bool png = format == ImageFormat::Png;
        checkEncode(factory->CreateEncoder(png ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg,
                                     nullptr, &encoder),
              "encoder");
        checkEncode(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "encoder init");
        ComPtr<IWICBitmapFrameEncode> frame;
        ComPtr<IPropertyBag2> options;
        checkEncode(encoder->CreateNewFrame(&frame, &options), "frame");
        checkEncode(frame->Initialize(options.Get()), "frame init");
        checkEncode(frame->SetSize(width, height), "size");
        // SetPixelFormat may replace the requested format with one the encoder supports; the
        // comparison below refuses any substitute, since the swizzle loop writes exactly these
        // layouts.
        WICPixelFormatGUID pixelFormat = png ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
        const WICPixelFormatGUID wanted = pixelFormat;
        checkEncode(frame->SetPixelFormat(&pixelFormat), "pixel format");
        if (pixelFormat != wanted) throw std::runtime_error("simulator: the image encoder refused its pixel format");

        const uint32_t channels = png ? 4 : 3;
        std::vector<uint8_t> pixels(size_t{width} * height * channels);
        // Input is four bytes a pixel, output `channels` bytes, with red and blue swapped: RGBA
        // 10, 20, 30, 40 becomes 30, 20, 10, 40 for PNG and 30, 20, 10 for JPEG.
        for (size_t i = 0, o = 0; o < pixels.size(); i += 4, o += channels) {
            pixels[o] = rgba[i + 2];
            pixels[o + 1] = rgba[i + 1];
            pixels[o + 2] = rgba[i];
            if (png) pixels[o + 3] = rgba[i + 3];
        }
        // The rows are packed, so the stride is width * channels and all rows go in one call.
        checkEncode(frame->WritePixels(height, width * channels, static_cast<UINT>(pixels.size()),
                                 pixels.data()),
              "pixels");
        // The frame must be committed before the encoder, which then finishes writing the
        // container into the stream.
        checkEncode(frame->Commit(), "frame commit");
        checkEncode(encoder->Commit(), "commit");

        HGLOBAL memory = nullptr;
        checkEncode(GetHGlobalFromStream(stream.Get(), &memory), "memory");
        STATSTG info{};
        // The stream's size, not the memory block's, bounds the copy, since the block can be
        // larger than what was written.
        checkEncode(stream->Stat(&info, STATFLAG_NONAME), "stat");
        const auto* data = static_cast<const uint8_t*>(GlobalLock(memory));
        encoded.assign(data, data + info.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    return encoded;
}

void writePngFile(const std::filesystem::path& file, const WorldPixels& pixels) {
    const auto width = static_cast<uint32_t>(pixels.width), height = static_cast<uint32_t>(pixels.height);
    // An 8-bit world goes through WIC at 8 bits; 16- and 32-bit worlds both go to encodePng16
    // scaled to 65535, e.g. a 16-bit 16384 reads as 0.5 and is written as 32768.
    const std::vector<uint8_t> png = pixels.type == AEGP_WorldType_8
                                         ? encodeImage(width, height, straightChannels<uint8_t>(pixels, 255.0f))
                                         : encodePng16(width, height, straightChannels<uint16_t>(pixels, 65535.0f));
    // A bare file name has an empty parent, and then no directory is made.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream failed, so this one test covers both opening and writing.
    if (!out) throw std::runtime_error("simulator: cannot write " + file.string());
}

}  // namespace sim
