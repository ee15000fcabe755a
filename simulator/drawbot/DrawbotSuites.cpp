// The drawing suites and the custom-UI suite that leads to them. Every handle they take is
// checked in the host's handle table; what the effect draws goes on its draw event's list.
#include <windows.h>

#include <cstdio>
#include <string>

#include "hostapi/effect_custom_ui_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/common/TextEncoding.h"
#include "simulator/drawbot/DrawingState.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

using Kind = DrawingObject::Kind;

// Handles are checked in, and added to, the table of whichever host is current for the call.
HandleTable& handles() { return currentHost().handles; }

// The same %g format as the display list text, so object lines and operation lines print numbers
// alike.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string describeNew(const DrawingObject& o) {
    // Brushes and pens add their colour, and pens and fonts their size. A brush reads "new brush 1
    // (0.16,0.67,0.88,1)" and a font "new font 6 12".
    std::string text = std::string("new ") + kindName(o.kind) + " " + std::to_string(o.number);
    if (o.kind == Kind::Brush || o.kind == Kind::Pen) {
        text += " (" + number(o.color.red) + "," + number(o.color.green) + "," +
                number(o.color.blue) + "," + number(o.color.alpha) + ")";
    }
    if (o.kind == Kind::Pen || o.kind == Kind::Font) text += " " + number(o.size);
    return text;
}

// A live drawing object of the kind, or null (and the call refused).
std::shared_ptr<DrawingObject> object(Answer& answer, DRAWBOT_ObjectRef handle, Kind kind) {
    auto found = answer.handle<DrawingObject>(handle, HandleKind::DrawingObject);
    // A live object of the wrong kind is refused with a message naming what was found. When the
    // lookup itself failed, found is null and is returned as it is.
    if (found && found->kind != kind) {
        answer.refuse(kHostErrorBadHandle, "the " + found->label() + " where a " + kindName(kind) +
                                               " belongs");
        return nullptr;
    }
    return found;
}

// A reference made from a draw event's handle, ending with it.
template <typename Ref>
A_Err referTo(const void* from, HandleKind fromKind, HandleKind kind, const char* label, Ref* out) {
    Answer answer;
    auto context = answer.handle<DrawContext>(from, fromKind);
    answer.out(out);
    // Both the source handle and the out pointer are checked before anything is added.
    if (answer.failed()) return answer.error();
    *out = static_cast<Ref>(handles().add(kind, HandleTable::Owner::Host, context,
                                          label + (" of draw " + std::to_string(context->event)),
                                          from));
    return A_Err_NONE;
}

A_Err getDrawingReference(PF_ContextH context, DRAWBOT_DrawRef* drawing) {
    return referTo(context, HandleKind::DrawContext, HandleKind::DrawReference, "drawing", drawing);
}

SPErr getSupplier(DRAWBOT_DrawRef drawing, DRAWBOT_SupplierRef* supplier) {
    return referTo(drawing, HandleKind::DrawReference, HandleKind::Supplier, "supplier", supplier);
}

SPErr getSurface(DRAWBOT_DrawRef drawing, DRAWBOT_SurfaceRef* surface) {
    return referTo(drawing, HandleKind::DrawReference, HandleKind::Surface, "surface", surface);
}

SPErr makeObject(DRAWBOT_SupplierRef supplier, DrawingObject made, DRAWBOT_ObjectRef* out) {
    Answer answer;
    auto context = answer.handle<DrawContext>(supplier, HandleKind::Supplier);
    answer.out(out);
    if (answer.failed()) return answer.error();
    made.context = context;
    // Numbers count up within a draw event across all kinds, so a brush, then a path, then a pen
    // get 1, 2 and 3.
    made.number = ++context->objects;
    context->list.objects.push_back(describeNew(made));
    // The label is taken before made is moved into the shared object.
    const std::string label = made.label();
    *out = static_cast<DRAWBOT_ObjectRef>(handles().add(
        HandleKind::DrawingObject, HandleTable::Owner::Module,
        std::make_shared<DrawingObject>(std::move(made)), label));
    return A_Err_NONE;
}

SPErr newPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size,
             DRAWBOT_PenRef* pen) {
    // A null colour is refused before the supplier handle is examined.
    if (color == nullptr) return kHostErrorBadArgument;
    return makeObject(supplier, {Kind::Pen, nullptr, 0, *color, size, {}}, pen);
}

SPErr newBrush(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color,
               DRAWBOT_BrushRef* brush) {
    if (color == nullptr) return kHostErrorBadArgument;
    return makeObject(supplier, {Kind::Brush, nullptr, 0, *color, 0, {}}, brush);
}

SPErr newDefaultFont(DRAWBOT_SupplierRef supplier, float size, DRAWBOT_FontRef* font) {
    return makeObject(supplier, {Kind::Font, nullptr, 0, {}, size, {}}, font);
}

SPErr newPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path) {
    return makeObject(supplier, {Kind::Path, nullptr, 0, {}, 0, {}}, path);
}

SPErr releaseObject(DRAWBOT_ObjectRef handle) {
    Answer answer;
    auto released = answer.handle<DrawingObject>(handle, HandleKind::DrawingObject);
    if (answer.failed()) return answer.error();
    // The release line is recorded before disposal, while released still points at the live
    // object.
    released->context->list.objects.push_back(std::string("release ") + kindName(released->kind) +
                                              " " + std::to_string(released->number));
    answer.dispose(handle, HandleKind::DrawingObject);
    return answer.error();
}

SPErr addElement(DRAWBOT_PathRef handle, const PathElement& element) {
    Answer answer;
    auto path = object(answer, handle, Kind::Path);
    if (answer.failed()) return answer.error();
    // Elements build up on the path object. Drawing copies them, so elements added later leave
    // operations already listed unchanged.
    path->path.push_back(element);
    return A_Err_NONE;
}

SPErr moveTo(DRAWBOT_PathRef path, float x, float y) {
    return addElement(path, {PathElement::Kind::MoveTo, x, y});
}

SPErr lineTo(DRAWBOT_PathRef path, float x, float y) {
    return addElement(path, {PathElement::Kind::LineTo, x, y});
}

SPErr addRect(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect) {
    if (rect == nullptr) return kHostErrorBadArgument;
    return addElement(path, {PathElement::Kind::Rect, rect->left, rect->top, rect->width, rect->height});
}

// Puts `op` on the surface's list, painted with `ink` and shaped by `shape` (a path, or the
// font of a text); both must belong to the surface's draw event.
SPErr draw(DRAWBOT_SurfaceRef surface, DrawOp op, DRAWBOT_ObjectRef ink, Kind inkKind,
           DRAWBOT_ObjectRef shape, Kind shapeKind) {
    Answer answer;
    auto context = answer.handle<DrawContext>(surface, HandleKind::Surface);
    auto paint = object(answer, ink, inkKind);
    auto form = object(answer, shape, shapeKind);
    // All three handles are looked up before any failure is acted on; paint and form are only
    // dereferenced after this check.
    if (answer.failed()) return answer.error();
    // Ink and shape must both come from the surface's own draw event.
    if (paint->context != context || form->context != context) {
        return answer.refuse(kHostErrorBadHandle, "an object of another draw event");
    }
    op.color = paint->color;
    if (inkKind == Kind::Pen) op.penWidth = paint->size;
    // A font supplies only its size; a path supplies its elements, copied into the operation.
    if (shapeKind == Kind::Font) {
        op.fontSize = form->size;
    } else {
        op.path = form->path;
    }
    context->list.ops.push_back(std::move(op));
    return A_Err_NONE;
}

SPErr fillPath(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
               DRAWBOT_FillType fillType) {
    DrawOp op;
    op.fillType = fillType;
    return draw(surface, std::move(op), brush, Kind::Brush, path, Kind::Path);
}

SPErr strokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
    DrawOp op;
    op.kind = DrawOp::Kind::StrokePath;
    return draw(surface, std::move(op), pen, Kind::Pen, path, Kind::Path);
}

SPErr drawString(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_FontRef font,
                 const DRAWBOT_UTF16Char* text, const DRAWBOT_PointF32* origin,
                 DRAWBOT_TextAlignment alignment, DRAWBOT_TextTruncation truncation,
                 float truncationWidth) {
    // Null pointers are refused before any handle is checked.
    if (text == nullptr || origin == nullptr) return kHostErrorBadArgument;
    DrawOp op;
    op.kind = DrawOp::Kind::DrawString;
    // The text is read as a wchar_t string, whose units are 16 bits on Windows, and stored as
    // UTF-8.
    op.text = utf8Of(reinterpret_cast<const wchar_t*>(text));
    op.origin = *origin;
    op.alignment = alignment;
    op.truncation = truncation;
    op.truncationWidth = truncationWidth;
    return draw(surface, std::move(op), brush, Kind::Brush, font, Kind::Font);
}

// Each entry pairs a function with its name through uiThread; ReleaseObject alone uses the
// uiThreadRelease form.
const PF_EffectCustomUISuite1 customUiTable{
    uiThread<"PF_GetDrawingReference", getDrawingReference>,
};
const DRAWBOT_DrawSuite1 drawTable{
    uiThread<"GetSupplier", getSupplier>,
    uiThread<"GetSurface", getSurface>,
};
const DRAWBOT_SupplierSuite1 supplierTable{
    uiThread<"NewPen", newPen>,
    uiThread<"NewBrush", newBrush>,
    uiThread<"NewDefaultFont", newDefaultFont>,
    uiThread<"NewPath", newPath>,
    uiThreadRelease<"ReleaseObject", releaseObject>,
};
const DRAWBOT_SurfaceSuite1 surfaceTable{
    uiThread<"FillPath", fillPath>,
    uiThread<"StrokePath", strokePath>,
    uiThread<"DrawString", drawString>,
};
const DRAWBOT_PathSuite1 pathTable{
    uiThread<"MoveTo", moveTo>,
    uiThread<"LineTo", lineTo>,
    uiThread<"AddRect", addRect>,
};

}  // namespace

void installDrawingSuites(HostState& host) {
    // Each table is added under its suite's name and version from SuiteTraits.
    host.suites.add(&customUiTable);
    host.suites.add(&drawTable);
    host.suites.add(&supplierTable);
    host.suites.add(&surfaceTable);
    host.suites.add(&pathTable);
}

}  // namespace sim
