/*
 * Paints a display list with GDI into a 32-bit top-down DIB section, then copies the pixels out as
 * 0x00RRGGBB. writePng turns those pixels into padded BGR rows for the PNG writer. Each operation
 * creates its own GDI brush, pen or font, selects it, draws, and restores the previous object
 * before deleting its own. Coordinates are rounded to whole pixels, and text is placed from its
 * baseline.
 */
#include "simulator/drawbot/DisplayListPainter.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "simulator/images/PngFile.h"
#include "simulator/common/TextEncoding.h"

namespace sim {

namespace {

COLORREF colorOf(const DRAWBOT_ColorRGBA& c) {
    // Each channel is clamped to 0..1, scaled and rounded, so 0.16 gives 40.8 and then 41. Alpha
    // is dropped because GDI paints opaque.
    auto channel = [](float v) {
        return static_cast<BYTE>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
    };
    return RGB(channel(c.red), channel(c.green), channel(c.blue));
}

// lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int px(float value) { return static_cast<int>(std::lround(value)); }

void tracePath(HDC dc, const std::vector<PathElement>& path) {
    BeginPath(dc);
    for (const PathElement& e : path) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo: MoveToEx(dc, px(e.x), px(e.y), nullptr); break;
            case PathElement::Kind::LineTo: LineTo(dc, px(e.x), px(e.y)); break;
            case PathElement::Kind::Rect:
                // Right and bottom are pushed out by one, so rect(15,27 6x7) becomes Rectangle(15,
                // 27, 22, 35).
                Rectangle(dc, px(e.x), px(e.y), px(e.x + e.width) + 1, px(e.y + e.height) + 1);
                break;
        }
    }
    // The path is only recorded here; the caller then fills or strokes it.
    EndPath(dc);
}

void drawText(HDC dc, const DrawOp& op) {
    // A negative height asks GDI for a character height, not a cell height, equal to the font size
    // in pixels.
    HFONT font = CreateFontW(-px(op.fontSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetTextColor(dc, colorOf(op.color));
    SetBkMode(dc, TRANSPARENT);
    // The origin is the left end of the baseline.
    const bool cut = op.truncation == kDRAWBOT_TextTruncation_End;
    // Top is the baseline minus the ascent and bottom the baseline plus the descent, so
    // single-line text drawn at the box's top sits on origin.y. Without truncation the right edge
    // is 1 << 20, far enough that nothing is clipped.
    RECT box{px(op.origin.x), px(op.origin.y) - metrics.tmAscent,
             cut ? px(op.origin.x + op.truncationWidth) : 1 << 20,
             px(op.origin.y) + metrics.tmDescent};
    const std::wstring text = wideOf(op.text);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | (cut ? DT_END_ELLIPSIS : 0));
    // The old font goes back in before the new one is deleted, since a GDI object must not be
    // deleted while it is selected into a DC.
    SelectObject(dc, previous);
    DeleteObject(font);
}

void paintOp(HDC dc, const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Kind::FillPath: {
            HBRUSH brush = CreateSolidBrush(colorOf(op.color));
            HGDIOBJ previous = SelectObject(dc, brush);
            // The null pen stops Rectangle and the fill from adding an outline.
            HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
            // Any fill type other than winding fills with ALTERNATE, GDI's even-odd rule.
            SetPolyFillMode(dc, op.fillType == kDRAWBOT_FillType_Winding ? WINDING : ALTERNATE);
            tracePath(dc, op.path);
            FillPath(dc);
            SelectObject(dc, previousPen);
            SelectObject(dc, previous);
            DeleteObject(brush);
            break;
        }
        case DrawOp::Kind::StrokePath: {
            LOGBRUSH ink{BS_SOLID, colorOf(op.color), 0};
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                                    std::max(1, px(op.penWidth)), &ink, 0, nullptr);
            HGDIOBJ previous = SelectObject(dc, pen);
            // The null brush keeps a Rectangle inside a stroked path from being filled.
            HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            tracePath(dc, op.path);
            StrokePath(dc);
            SelectObject(dc, previousBrush);
            SelectObject(dc, previous);
            DeleteObject(pen);
            break;
        }
        case DrawOp::Kind::DrawString: drawText(dc, op); break;
    }
}

}  // namespace

PaintedImage paintDisplayList(const DisplayList& list, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The two results are checked together, and whichever object was made is freed before the
    // throw.
    if (dc == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (dc != nullptr) DeleteDC(dc);
        throw std::runtime_error("cannot make a bitmap to paint into");
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    PaintedImage image{width, height, std::vector<uint32_t>(size_t(width) * height)};
    // 32-bit BI_RGB pixels read as 0x00RRGGBB in memory, so the background constant goes straight
    // in.
    std::fill_n(static_cast<uint32_t*>(bits), image.pixels.size(), kPanelBackground);
    for (const DrawOp& op : list.ops) paintOp(dc, op);
    // GDI may batch drawing; the flush completes it before the bits are read.
    GdiFlush();
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * sizeof(uint32_t));
    // GDI leaves the top byte of each pixel unspecified, so it is cleared to match the 0x00RRGGBB
    // form.
    for (uint32_t& p : image.pixels) p &= 0x00FFFFFF;
    // The bitmap is selected out before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

void writePng(const PaintedImage& image, const std::filesystem::path& file) {
    // Each 24-bit row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, which
    // rounds up to 16.
    const UINT stride = static_cast<UINT>((image.width * 3 + 3) & ~3);
    std::vector<BYTE> rows(size_t(stride) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t rgb = image.pixels[size_t(y) * image.width + x];
            BYTE* bgr = &rows[size_t(y) * stride + size_t(x) * 3];
            // The low byte is blue, so each pixel is written in B, G, R order.
            bgr[0] = BYTE(rgb);
            bgr[1] = BYTE(rgb >> 8);
            bgr[2] = BYTE(rgb >> 16);
        }
    }
    writeBgr24Png(image.width, image.height, stride, rows, file);
}

}  // namespace sim
