/*
 * Saves a window's on-screen pixels as a PNG. saveScreenshot clips the window's rectangle to the
 * virtual screen. grabScreen copies that area from the screen device context into a top-down
 * 24-bit DIB and keeps a copy of its bytes. writePng then encodes those bytes through WIC.
 * ScreenContext and ComForThisThread tie the GDI contexts and COM start-up to scope, so each is
 * undone on every exit, including the exceptions thrown by check.
 */
#include "simulator/Screenshot.h"

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace sim {

namespace {

// Turns a failed HRESULT into an exception that names the step; the code is printed as its
// unsigned value, so failure codes, which are negative, show as large positive numbers.
void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        throw std::runtime_error(std::string("screenshot: ") + step + " failed (HRESULT " +
                                 std::to_string(static_cast<unsigned long>(result)) + ")");
    }
}

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bgr;  // rows top to bottom, each padded to `stride` bytes
    UINT stride = 0;
};

// Pairs the whole-screen DC with a memory DC compatible with it; the destructor deletes the memory
// DC before releasing the screen DC it was made from.
class ScreenContext {
public:
    ScreenContext() : screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)) {}
    ~ScreenContext() {
        DeleteDC(memory_);
        ReleaseDC(nullptr, screen_);
    }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    HDC screen() const { return screen_; }
    HDC memory() const { return memory_; }

private:
    HDC screen_;
    HDC memory_;
};

ScreenPixels grabScreen(const RECT& area) {
    ScreenPixels pixels;
    pixels.width = area.right - area.left;
    pixels.height = area.bottom - area.top;
    if (pixels.width <= 0 || pixels.height <= 0) throw std::runtime_error("screenshot: empty window");
    // Each row of a 24-bit DIB is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes,
    // rounded up to 16.
    pixels.stride = static_cast<UINT>((pixels.width * 3 + 3) & ~3);

    ScreenContext context;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    // A negative height makes the DIB top-down, so the first row in bits is the top of the area,
    // the order WritePixels takes.
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(context.memory(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) throw std::runtime_error("screenshot: cannot make a bitmap");
    const HGDIOBJ previous = SelectObject(context.memory(), bitmap);
    const BOOL copied = BitBlt(context.memory(), 0, 0, pixels.width, pixels.height, context.screen(),
                               area.left, area.top, SRCCOPY);
    // Flushes GDI's batched calls so the BitBlt has landed in the section's memory before the
    // bytes are read.
    GdiFlush();
    if (copied) {
        const BYTE* first = static_cast<const BYTE*>(bits);
        // Copied out now because bits points into the section, which is deleted below.
        pixels.bgr.assign(first, first + static_cast<size_t>(pixels.stride) * pixels.height);
    }
    // The previous bitmap goes back into the memory DC before the section is deleted, since a
    // bitmap still selected into a DC should not be deleted.
    SelectObject(context.memory(), previous);
    DeleteObject(bitmap);
    // Thrown only after the cleanup above, so a failed copy leaves no bitmap behind.
    if (!copied) throw std::runtime_error("screenshot: cannot read the screen");
    return pixels;
}

class ComForThisThread {
public:
    // If CoInitializeEx fails, for example because the thread already uses another apartment
    // model, the destructor skips CoUninitialize; S_FALSE counts as success and is balanced as
    // well.
    ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComForThisThread() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    HRESULT result_;
};

void writePng(const ScreenPixels& pixels, const std::filesystem::path& file) {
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
    check(frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height)),
          "sizing the image");
    // SetPixelFormat may replace the requested format with the nearest one the encoder supports,
    // so the value is checked again after the call.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    check(frame->SetPixelFormat(&format), "choosing the pixel format");
    if (format != GUID_WICPixelFormat24bppBGR) throw std::runtime_error("screenshot: no 24-bit PNG");
    // The buffer size passed is the whole padded vector, stride times height, which matches the
    // stride given.
    check(frame->WritePixels(static_cast<UINT>(pixels.height), pixels.stride,
                             static_cast<UINT>(pixels.bgr.size()),
                             const_cast<BYTE*>(pixels.bgr.data())),
          "writing the pixels");
    check(frame->Commit(), "finishing the image");
    check(encoder->Commit(), "finishing the file");
}

}  // namespace

void saveScreenshot(HWND window, const std::filesystem::path& file) {
    RECT area{};
    if (!GetWindowRect(window, &area)) throw std::runtime_error("screenshot: no such window");
    // Only what lies on the screen can be read: a copy that reaches past its edge reads
    // nothing at all.
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT visible{};
    // A window lying wholly off the screen leaves visible empty, and grabScreen then throws "empty
    // window".
    IntersectRect(&visible, &area, &screen);
    writePng(grabScreen(visible), file);
}

}  // namespace sim
