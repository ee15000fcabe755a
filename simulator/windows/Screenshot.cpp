/*
 * Saves a window's pixels, as they appear on the screen, to a 24-bit PNG file. saveScreenshot
 * clips the window's rectangle to the virtual screen, grabScreen copies that area from the screen
 * into a top-down DIB section and returns its rows, and ScreenContext frees both device contexts
 * on every way out, thrown errors included.
 */
#include "simulator/windows/Screenshot.h"

#include "simulator/images/PngFile.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

namespace {

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bgr;  // rows top to bottom, each padded to `stride` bytes
    UINT stride = 0;
};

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
    // Each row is rounded up to a multiple of 4 bytes; e.g. a width of 101 gives 303 bytes, padded
    // to 304.
    pixels.stride = static_cast<UINT>((pixels.width * 3 + 3) & ~3);

    ScreenContext context;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    // A negative height makes the DIB top-down, so the first row in bits is the top of the screen
    // area.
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
    // Makes sure the BitBlt has finished before its bits are read.
    GdiFlush();
    if (copied) {
        const BYTE* first = static_cast<const BYTE*>(bits);
        pixels.bgr.assign(first, first + static_cast<size_t>(pixels.stride) * pixels.height);
    }
    // The bitmap is taken out of the memory context before it is deleted, and both happen before
    // any throw, so it is freed on failure too.
    SelectObject(context.memory(), previous);
    DeleteObject(bitmap);
    if (!copied) throw std::runtime_error("screenshot: cannot read the screen");
    return pixels;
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
    // A window wholly off the screen gives an empty intersection, which grabScreen rejects as an
    // empty window.
    IntersectRect(&visible, &area, &screen);
    const ScreenPixels pixels = grabScreen(visible);
    // The padded stride is passed so the writer can skip each row's padding bytes.
    writeBgr24Png(pixels.width, pixels.height, pixels.stride, pixels.bgr, file);
}

}  // namespace sim
