/*
 * Writes BGR rows straight to a PNG file with the Windows Imaging Component, in the order WIC
 * requires: stream, encoder, frame, size and format, pixels, then the frame's commit and the
 * encoder's. Any failing step throws std::runtime_error with the step's name and its HRESULT.
 */
#include "simulator/images/PngFile.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>
#include <string>

#include "simulator/common/ComForThisThread.h"

using Microsoft::WRL::ComPtr;

namespace sim {

namespace {

void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        // The HRESULT is shown as an unsigned decimal number.
        throw std::runtime_error(std::string("PNG file: ") + step + " failed (HRESULT " +
                                 std::to_string(static_cast<unsigned long>(result)) + ")");
    }
}

}  // namespace

void writeBgr24Png(int width, int height, UINT stride, const std::vector<BYTE>& rows,
                   const std::filesystem::path& file) {
    // Kept alive until the function returns, after every COM pointer declared below has been
    // released.
    ComForThisThread com;
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&factory)),
          "creating the image factory");
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(&stream), "creating the file stream");
    check(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE), "opening the file");
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "creating the encoder");
    check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "starting the file");
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(&frame, nullptr), "adding the image");
    check(frame->Initialize(nullptr), "starting the image");
    check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)),
          "sizing the image");
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The encoder may substitute another format here; only 24-bit BGR matches the caller's rows,
    // so any other is refused.
    check(frame->SetPixelFormat(&format), "choosing the pixel format");
    if (format != GUID_WICPixelFormat24bppBGR) throw std::runtime_error("PNG file: no 24-bit PNG");
    // The caller's stride may exceed width * 3 for padded rows; the buffer size passed is the
    // whole of `rows`.
    check(frame->WritePixels(static_cast<UINT>(height), stride, static_cast<UINT>(rows.size()),
                             const_cast<BYTE*>(rows.data())),
          "writing the pixels");
    check(frame->Commit(), "finishing the image");
    check(encoder->Commit(), "finishing the file");
}

}  // namespace sim
