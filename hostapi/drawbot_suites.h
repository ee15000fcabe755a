#pragma once
// The host's drawing interface for an effect's own controls. A drawing reference is valid for
// one draw event; every object made through the supplier is released by the caller through
// ReleaseObject. User-interface thread, inside PF_Cmd_EVENT only.
#include "hostapi/types.h"

using DRAWBOT_DrawRef = struct DRAWBOT_DrawOpaque*;
using DRAWBOT_SupplierRef = struct DRAWBOT_SupplierOpaque*;
using DRAWBOT_SurfaceRef = struct DRAWBOT_SurfaceOpaque*;
// Brushes, pens, fonts and paths are all drawing objects.
using DRAWBOT_ObjectRef = struct DRAWBOT_ObjectOpaque*;
using DRAWBOT_BrushRef = DRAWBOT_ObjectRef;
using DRAWBOT_PenRef = DRAWBOT_ObjectRef;
using DRAWBOT_FontRef = DRAWBOT_ObjectRef;
using DRAWBOT_PathRef = DRAWBOT_ObjectRef;

using DRAWBOT_UTF16Char = char16_t;

struct DRAWBOT_ColorRGBA {
    float red;
    float green;
    float blue;
    float alpha;
};

struct DRAWBOT_PointF32 {
    float x;
    float y;
};

struct DRAWBOT_RectF32 {
    float left;
    float top;
    float width;
    float height;
};

using DRAWBOT_FillType = A_long;
constexpr DRAWBOT_FillType kDRAWBOT_FillType_EvenOdd = 0;
constexpr DRAWBOT_FillType kDRAWBOT_FillType_Winding = 1;

using DRAWBOT_TextAlignment = A_long;
constexpr DRAWBOT_TextAlignment kDRAWBOT_TextAlignment_Left = 0;
constexpr DRAWBOT_TextAlignment kDRAWBOT_TextAlignment_Center = 1;
constexpr DRAWBOT_TextAlignment kDRAWBOT_TextAlignment_Right = 2;

using DRAWBOT_TextTruncation = A_long;
constexpr DRAWBOT_TextTruncation kDRAWBOT_TextTruncation_None = 0;
constexpr DRAWBOT_TextTruncation kDRAWBOT_TextTruncation_End = 1;  // "..." at the end

struct DRAWBOT_DrawSuite1 {
    SPErr (*GetSupplier)(DRAWBOT_DrawRef drawing, DRAWBOT_SupplierRef* supplier);
    SPErr (*GetSurface)(DRAWBOT_DrawRef drawing, DRAWBOT_SurfaceRef* surface);
};

struct DRAWBOT_SupplierSuite1 {
    SPErr (*NewPen)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size,
                    DRAWBOT_PenRef* pen);
    SPErr (*NewBrush)(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color,
                      DRAWBOT_BrushRef* brush);
    // The host's user-interface font at `size` pixels.
    SPErr (*NewDefaultFont)(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font);
    SPErr (*NewPath)(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path);
    SPErr (*ReleaseObject)(DRAWBOT_ObjectRef object);
};

struct DRAWBOT_SurfaceSuite1 {
    SPErr (*FillPath)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
                      DRAWBOT_FillType fill_type);
    SPErr (*StrokePath)(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path);
    // One line of NUL-terminated text; `origin` is the left end of its baseline. With
    // truncation, text wider than `truncation_width` is cut and ends in an ellipsis.
    SPErr (*DrawString)(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_FontRef font,
                        const DRAWBOT_UTF16Char* text, const DRAWBOT_PointF32* origin,
                        DRAWBOT_TextAlignment alignment, DRAWBOT_TextTruncation truncation,
                        float truncation_width);
};

struct DRAWBOT_PathSuite1 {
    SPErr (*MoveTo)(DRAWBOT_PathRef path, float x, float y);
    SPErr (*LineTo)(DRAWBOT_PathRef path, float x, float y);
    SPErr (*AddRect)(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect);
};

template <>
struct SuiteTraits<DRAWBOT_DrawSuite1> {
    static constexpr const char* name = "DRAWBOT Draw Suite";
    static constexpr int32_t version = 1;
};
template <>
struct SuiteTraits<DRAWBOT_SupplierSuite1> {
    static constexpr const char* name = "DRAWBOT Supplier Suite";
    static constexpr int32_t version = 1;
};
template <>
struct SuiteTraits<DRAWBOT_SurfaceSuite1> {
    static constexpr const char* name = "DRAWBOT Surface Suite";
    static constexpr int32_t version = 1;
};
template <>
struct SuiteTraits<DRAWBOT_PathSuite1> {
    static constexpr const char* name = "DRAWBOT Path Suite";
    static constexpr int32_t version = 1;
};
