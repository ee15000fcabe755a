#include "assets/ImageDecoder.h"

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>

#include "assets/RgbaImage.h"

using Microsoft::WRL::ComPtr;

namespace qf {

namespace {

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

}  // namespace

Rgba8Pixels decodeRgba8(const std::vector<uint8_t>& bytes) {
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
    if (width == 0 || height == 0 || uint64_t{width} * height > kMaxImagePixels) {
        throw std::runtime_error("Texture exceeds 16 megapixels");
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        throw std::runtime_error("Texture is wider or taller than 16384 pixels");
    }

    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(&converter), "Cannot create texture converter");
    check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA,
                                WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "Cannot convert texture to RGBA");
    Rgba8Pixels pixels{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
    check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.rgba.size()),
                                pixels.rgba.data()),
          "Cannot copy texture pixels");
    return pixels;
}

std::shared_ptr<const Image> decodeImage(const std::vector<uint8_t>& bytes, const std::string& key,
                                         bool srgb) {
    const Rgba8Pixels pixels = decodeRgba8(bytes);
    return imageFromRgba8(pixels.width, pixels.height, pixels.rgba,
                          key + (srgb ? ":srgb" : ":linear"), srgb);
}

}  // namespace qf
