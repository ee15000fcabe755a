// The drawing suites and the custom-UI suite that leads to them, answered from the host's
// drawing state.
#include <windows.h>

#include <string>

#include "hostapi/effect_custom_ui_suite.h"
#include "simulator/HostErrors.h"
#include "simulator/HostState.h"

namespace sim {

namespace {

using Kind = DrawingState::ObjectKind;

// A call whose handles the drawing state refused fails as a host given a bad handle would.
SPErr answer(bool handlesOk) { return handlesOk ? A_Err_NONE : kHostErrorBadHandle; }

SPErr planned(const char* function) { return currentHost().faults.onCall(function).code; }

A_Err getDrawingReference(PF_ContextH context, DRAWBOT_DrawRef* drawing) {
    if (A_Err err = planned("PF_GetDrawingReference")) return err;
    return answer(currentHost().drawing.drawingOf(context, drawing));
}

SPErr getSupplier(DRAWBOT_DrawRef drawing, DRAWBOT_SupplierRef* supplier) {
    if (SPErr err = planned("GetSupplier")) return err;
    return answer(currentHost().drawing.supplierOf(drawing, supplier));
}

SPErr getSurface(DRAWBOT_DrawRef drawing, DRAWBOT_SurfaceRef* surface) {
    if (SPErr err = planned("GetSurface")) return err;
    return answer(currentHost().drawing.surfaceOf(drawing, surface));
}

SPErr makeObject(const char* function, DRAWBOT_SupplierRef supplier, DrawingState::Object object,
                 DRAWBOT_ObjectRef* made) {
    if (SPErr err = planned(function)) return err;
    return answer(currentHost().drawing.newObject(supplier, std::move(object), made));
}

SPErr newPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size,
             DRAWBOT_PenRef* pen) {
    return makeObject("NewPen", supplier, {Kind::Pen, 0, 0, *color, size, {}, false}, pen);
}

SPErr newBrush(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color,
               DRAWBOT_BrushRef* brush) {
    return makeObject("NewBrush", supplier, {Kind::Brush, 0, 0, *color, 0, {}, false}, brush);
}

SPErr newDefaultFont(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font) {
    return makeObject("NewDefaultFont", supplier, {Kind::Font, 0, 0, {}, size, {}, false}, font);
}

SPErr newPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path) {
    return makeObject("NewPath", supplier, {Kind::Path, 0, 0, {}, 0, {}, false}, path);
}

SPErr releaseObject(DRAWBOT_ObjectRef object) {
    if (SPErr err = planned("ReleaseObject")) return err;
    return answer(currentHost().drawing.release(object));
}

SPErr addElement(const char* function, DRAWBOT_PathRef path, const PathElement& element) {
    if (SPErr err = planned(function)) return err;
    return answer(currentHost().drawing.addToPath(path, element));
}

SPErr moveTo(DRAWBOT_PathRef path, float x, float y) {
    return addElement("MoveTo", path, {PathElement::Kind::MoveTo, x, y});
}

SPErr lineTo(DRAWBOT_PathRef path, float x, float y) {
    return addElement("LineTo", path, {PathElement::Kind::LineTo, x, y});
}

SPErr addRect(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect) {
    return addElement("AddRect", path,
                      {PathElement::Kind::Rect, rect->left, rect->top, rect->width, rect->height});
}

SPErr fillPath(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
               DRAWBOT_FillType fillType) {
    if (SPErr err = planned("FillPath")) return err;
    DrawOp op;
    op.fillType = fillType;
    return answer(currentHost().drawing.draw(surface, std::move(op), brush, path));
}

SPErr strokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
    if (SPErr err = planned("StrokePath")) return err;
    DrawOp op;
    op.kind = DrawOp::Kind::StrokePath;
    return answer(currentHost().drawing.draw(surface, std::move(op), pen, path));
}

std::string utf8(const DRAWBOT_UTF16Char* text) {
    const auto* wide = reinterpret_cast<const wchar_t*>(text);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

SPErr drawString(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_FontRef font,
                 const DRAWBOT_UTF16Char* text, const DRAWBOT_PointF32* origin,
                 DRAWBOT_TextAlignment alignment, DRAWBOT_TextTruncation truncation,
                 float truncationWidth) {
    if (SPErr err = planned("DrawString")) return err;
    DrawOp op;
    op.kind = DrawOp::Kind::DrawString;
    op.text = text != nullptr ? utf8(text) : std::string();
    op.origin = *origin;
    op.alignment = alignment;
    op.truncation = truncation;
    op.truncationWidth = truncationWidth;
    return answer(currentHost().drawing.draw(surface, std::move(op), brush, font));
}

const PF_EffectCustomUISuite1 customUiTable{getDrawingReference};
const DRAWBOT_DrawSuite1 drawTable{getSupplier, getSurface};
const DRAWBOT_SupplierSuite1 supplierTable{newPen, newBrush, newDefaultFont, newPath,
                                           releaseObject};
const DRAWBOT_SurfaceSuite1 surfaceTable{fillPath, strokePath, drawString};
const DRAWBOT_PathSuite1 pathTable{moveTo, lineTo, addRect};

}  // namespace

void installDrawingSuites(HostState& host) {
    host.suites.add(&customUiTable);
    host.suites.add(&drawTable);
    host.suites.add(&supplierTable);
    host.suites.add(&surfaceTable);
    host.suites.add(&pathTable);
}

}  // namespace sim
