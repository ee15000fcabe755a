#include "assets/ImageDecoder.h"

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "assets/ParallelWork.h"
#include "assets/RgbaImage.h"

using Microsoft::WRL::ComPtr;

namespace qf {

namespace {

constexpr uint64_t kPixelsWorthAThread = 1 << 18;

void check(HRESULT result, const char* message) {
    if (FAILED(result)) throw std::runtime_error(message);
}

// COM for this thread, multithreaded, for as long as the decoder runs. A thread that already
// lives in another apartment is used as it is.
class ComForThisThread {
public:
    ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {
        if (FAILED(result_) && result_ != RPC_E_CHANGED_MODE) {
            throw std::runtime_error("Cannot initialize image decoder");
        }
    }
    ~ComForThisThread() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    HRESULT result_;
};

// The first frame through WIC as 8-bit straight RGBA rows, into the memory that
// `destination`(width, height) gives for them once the size is known and within the limits.
void decodeFirstFrame(const std::vector<uint8_t>& bytes,
                      const std::function<uint8_t*(uint32_t, uint32_t)>& destination) {
    ComForThisThread com;  // outlives every COM object below

    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)),
          "Cannot create Windows image decoder");
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(&stream), "Cannot create image stream");
    // The stream only reads the bytes.
    check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size())),
          "Cannot read embedded image");
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                           &decoder),
          "Unsupported texture. Use PNG or JPEG");
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, &frame), "Cannot decode texture frame");
    UINT width = 0;
    UINT height = 0;
    check(frame->GetSize(&width, &height), "Cannot read texture dimensions");
    checkImageSize({width, height});

    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(&converter), "Cannot create texture converter");
    check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA,
                                WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "Cannot convert texture to RGBA");
    const size_t size = size_t{width} * height * 4;
    check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(size),
                                destination(width, height)),
          "Cannot copy texture pixels");
}

}  // namespace

Rgba8Pixels decodeRgba8(const std::vector<uint8_t>& bytes) {
    Rgba8Pixels pixels;
    decodeFirstFrame(bytes, [&](uint32_t width, uint32_t height) {
        pixels = {width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
        return pixels.rgba.data();
    });
    return pixels;
}

std::shared_ptr<const Image> decodeImage(const std::vector<uint8_t>& bytes, const std::string& key,
                                         bool srgb) {
    const std::optional<ImageSize> declared = checkImageContainer(bytes);
    // The float pixels are four times the size of the decoded bytes; a large image gets its
    // memory on another thread while the decoder runs.
    auto image = std::make_shared<Image>();
    std::optional<BackgroundWork> allocation;
    if (declared && uint64_t{declared->width} * declared->height >= kPixelsWorthAThread) {
        const size_t values = size_t{declared->width} * declared->height * 4;
        allocation.emplace([&image, values] { image->rgba.resize(values); });
    }
    // Every byte is written by the copy; filling them first would only cost time.
    std::unique_ptr<uint8_t[]> rgba8;
    uint32_t width = 0;
    uint32_t height = 0;
    decodeFirstFrame(bytes, [&](uint32_t frameWidth, uint32_t frameHeight) {
        width = frameWidth;
        height = frameHeight;
        rgba8.reset(new uint8_t[size_t{width} * height * 4]);
        return rgba8.get();
    });
    const size_t values = size_t{width} * height * 4;
    if (allocation) allocation->wait();
    image->width = width;
    image->height = height;
    image->key = key + (srgb ? ":srgb" : ":linear");
    if (image->rgba.size() != values) image->rgba.assign(values, 0.0f);
    convertRgba8(rgba8.get(), values, image->rgba.data(), srgb);
    return image;
}

std::string textureErrorMessage(const std::string& message, const std::string& file) {
    return message + ": " + file;
}

}  // namespace qf
