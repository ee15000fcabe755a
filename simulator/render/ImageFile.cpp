/*
 * Decodes the first frame of an image file into floating-point RGBA through the Windows Imaging
 * Component. A decoder reads the file, a format converter turns the frame into 8-bit-per-channel
 * RGBA, and each byte is scaled into 0..1.
 */
#include "simulator/render/ImageFile.h"

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <stdexcept>

namespace sim {

namespace {

using Microsoft::WRL::ComPtr;

// Every imaging step goes through this check. Any failure throws with the file's name and the
// failed step, such as "(decoder)".
void check(HRESULT result, const std::filesystem::path& file, const char* step) {
    if (FAILED(result)) {
        const std::u8string name = file.u8string();
        throw std::runtime_error("simulator: cannot read footage " +
                                 std::string(name.begin(), name.end()) + " (" + step + ")");
    }
}

}  // namespace

Image decodeImageFile(const std::filesystem::path& file) {
    // The thread may already be in either apartment; either serves.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Uninitializes COM on every exit, throws included, but only when this call's initialization
    // succeeded. S_FALSE, meaning COM was already initialized, counts as success and needs the
    // balancing call. A thread already in the other apartment gets a failure code and is left as
    // it was.
    struct ComScope {
        bool owned;
        ~ComScope() {
            if (owned) CoUninitialize();
        }
    } scope{SUCCEEDED(com)};

    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)), file, "imaging factory");
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                             WICDecodeMetadataCacheOnDemand, &decoder),
          file, "decoder");
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, &frame), file, "frame");
    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(&converter), file, "converter");
    check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          file, "conversion");
    UINT width = 0, height = 0;
    check(converter->GetSize(&width, &height), file, "size");
    // Four bytes per pixel, with rows packed at a stride of width*4. A 3x2 image needs 24 bytes.
    std::vector<BYTE> rgba(static_cast<size_t>(width) * height * 4);
    check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(rgba.size()), rgba.data()),
          file, "pixels");

    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(static_cast<size_t>(width) * height);
    // Each 4-byte group becomes one pixel with its channels divided by 255, so byte 128 gives
    // about 0.502.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        image.pixels.push_back({rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f,
                                rgba[i + 3] / 255.0f});
    }
    return image;
}

}  // namespace sim
