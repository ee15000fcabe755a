/*
 * Draws the strip for one draw event. It takes the drawing surface from the event's context and
 * creates brushes, paths, a pen and a font, all kept in one `DrawingObjects` for the rest of the
 * call. It draws the kind's icon and then two text lines: a title chosen by the kind's current
 * popup item, and a status line. The status line resolves the effect's layer and counts Controller
 * and Effector effects on it when it is a precomp. It then shows the first setup problem or the
 * layer's name. Any host error throws before the event is marked handled.
 */
#include "effects/TitleStrip.h"

#include <string>

#include "effects/DrawingObjects.h"
#include "effects/EffectLayer.h"
#include "effects/EffectSuite.h"
#include "effects/EffectsPluginId.h"
#include "effects/OwnedHostHandle.h"
#include "effects/TitleStripLayout.h"
#include "effects/VisibilityRules.h"
#include "hostapi/effect_custom_ui_suite.h"
#include "hostapi/effect_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/memory_suite.h"

namespace qf {

namespace {

// Each byte becomes one UTF-16 unit, which is correct only for ASCII. All texts passed here are
// ASCII literals.
std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Picks the popup whose item `stripTitle` uses. Any other kind falls to the Field's "Shape",
// matching `stripTitle`'s default.
const char* popupOf(EffectKind kind) {
    switch (kind) {
        case EffectKind::Controller: return "Mode";
        case EffectKind::Effector: return "Type";
        default: return "Shape";
    }
}

// Walks the layer's effects by index from 0 to `total` − 1. Each effect's installed key gives its
// match name, which `countLayerEffect` tallies. Each effect handle is released before the next
// index.
LayerEffectCount countLayerEffects(const PF_InData* in_data, AEGP_LayerH layer) {
    EffectSuite<AEGP_EffectSuite5> effects(in_data);
    LayerEffectCount count;
    A_long total = 0;
    throwIfHostError(effects->AEGP_GetLayerNumEffects(layer, &total));
    for (A_long i = 0; i < total; ++i) {
        AEGP_EffectRefH effectRef = nullptr;
        throwIfHostError(effects->AEGP_GetLayerEffectByIndex(effectsPluginId, layer, i, &effectRef));
        OwnedHostHandle effect(effectRef, effects->AEGP_DisposeEffect);
        AEGP_InstalledEffectKey key = 0;
        throwIfHostError(effects->AEGP_GetInstalledKeyFromLayerEffect(effect.get(), &key));
        // The buffer is one longer than the maximum and zero-filled, so the name is
        // NUL-terminated.
        A_char matchName[AEGP_MAX_EFFECT_MATCH_NAME_SIZE + 1] = {};
        throwIfHostError(effects->AEGP_GetEffectMatchName(key, matchName));
        effect.dispose();
        countLayerEffect(count, matchName);
    }
    return count;
}

// The NUL-terminated UTF-16 text in a handle, which is freed.
std::u16string takeText(const AEGP_MemorySuite1* memory, OwnedHostHandle<AEGP_MemHandle>& handle) {
    std::u16string text;
    if (handle.get() == nullptr) return text;
    void* data = nullptr;
    throwIfHostError(memory->AEGP_LockMemHandle(handle.get(), &data));
    if (data != nullptr) text = static_cast<const char16_t*>(data);
    throwIfHostError(memory->AEGP_UnlockMemHandle(handle.get()));
    handle.dispose();
    return text;
}

std::u16string layerName(const PF_InData* in_data, AEGP_LayerH layer) {
    EffectSuite<AEGP_LayerSuite15> layers(in_data);
    EffectSuite<AEGP_MemorySuite1> memory(in_data);
    AEGP_MemHandle nameHandle = nullptr;
    AEGP_MemHandle sourceHandle = nullptr;
    // The host returns two handles, the layer's own name and its source's name. Both are owned at
    // once, so whichever is not read is still freed.
    throwIfHostError(layers->AEGP_GetLayerName(effectsPluginId, layer, &nameHandle, &sourceHandle));
    OwnedHostHandle name(nameHandle, memory->AEGP_FreeMemHandle);
    OwnedHostHandle source(sourceHandle, memory->AEGP_FreeMemHandle);
    const std::u16string own = takeText(memory.get(), name);
    // When the layer has its own name, the unused source name is freed here.
    if (!own.empty()) {
        source.dispose();
        return own;
    }
    // A layer the user never renamed is known by its source's name.
    return takeText(memory.get(), source);
}

// The setup problem wins over the layer name. For example, a Field on a precomp with one
// Controller and no Effector shows "Add a modifier above this zone". Counts stay 0 off a precomp,
// and `setupProblem` then reports the missing precomp first.
std::u16string statusLine(EffectKind kind, const PF_InData* in_data) {
    const EffectLayerContext context = resolveEffectLayer(in_data);
    const LayerEffectCount count =
        context.isPrecomp ? countLayerEffects(in_data, context.layer) : LayerEffectCount{};
    if (auto problem = setupProblem(kind, context.isPrecomp, count)) return utf16(*problem);
    // The layer is resolved a second time. If it is now null, the status shows the problem as if
    // the layer were not a precomp.
    const EffectLayerContext again = resolveEffectLayer(in_data);
    // With `isPrecomp` false, `setupProblem` always returns its first message, so dereferencing
    // the result is sound.
    if (again.layer == nullptr) return utf16(*setupProblem(kind, false, count));
    return layerName(in_data, again.layer);
}

}  // namespace

void drawTitleStrip(EffectKind kind, const PF_InData* in_data, PF_ParamDef* params[],
                    PF_EventExtra& event) {
    EffectSuite<PF_EffectCustomUISuite1> customUi(in_data);
    EffectSuite<DRAWBOT_DrawSuite1> draw(in_data);
    EffectSuite<DRAWBOT_SupplierSuite1> supplierSuite(in_data);
    EffectSuite<DRAWBOT_SurfaceSuite1> surfaceSuite(in_data);
    EffectSuite<DRAWBOT_PathSuite1> paths(in_data);

    DRAWBOT_DrawRef drawing = nullptr;
    throwIfHostError(customUi->PF_GetDrawingReference(event.contextH, &drawing));
    DRAWBOT_SupplierRef supplier = nullptr;
    DRAWBOT_SurfaceRef surface = nullptr;
    throwIfHostError(draw->GetSupplier(drawing, &supplier));
    throwIfHostError(draw->GetSurface(drawing, &surface));

    DrawingObjects objects(supplierSuite.get());
    // The brush goes to `objects` before the error check, so whatever the host returned is held
    // there even when the call then throws. All objects live until the function returns.
    auto newBrush = [&](const DRAWBOT_ColorRGBA& color) {
        DRAWBOT_BrushRef brush = nullptr;
        const SPErr err = supplierSuite->NewBrush(supplier, &color, &brush);
        objects.keep(brush);
        throwIfHostError(err);
        return brush;
    };
    auto newPath = [&] {
        DRAWBOT_PathRef path = nullptr;
        const SPErr err = supplierSuite->NewPath(supplier, &path);
        objects.keep(path);
        throwIfHostError(err);
        return path;
    };
    const DRAWBOT_BrushRef titleBrush = newBrush(kTitleColor);
    const DRAWBOT_BrushRef mutedBrush = newBrush(kMutedColor);
    const DRAWBOT_BrushRef accentBrush = newBrush(kAccentColor);
    // All icon and text positions derive from the control area's current frame.
    const StripPlace place = stripPlace(event.effect_win.current_frame);

    if (kind == EffectKind::Controller) {
        for (const IconCell& cell : controllerIcon(place)) {
            const DRAWBOT_PathRef path = newPath();
            throwIfHostError(paths->AddRect(path, &cell.rect));
            // Each cell is its own path, filled with the muted brush for the first cell and the
            // accent brush for the others.
            throwIfHostError(surfaceSuite->FillPath(surface, cell.muted ? mutedBrush : accentBrush,
                                                    path, kDRAWBOT_FillType_Winding));
        }
    } else {
        DRAWBOT_PenRef pen = nullptr;
        // The pen is held the same way as the brushes: it is kept before the error check.
        const SPErr err = supplierSuite->NewPen(supplier, &kAccentColor, kIconPenWidth, &pen);
        objects.keep(pen);
        throwIfHostError(err);
        // Both stroked icons add every segment to one path and stroke it once with the accent pen.
        const DRAWBOT_PathRef path = newPath();
        auto segment = [&](const IconSegment& s) {
            throwIfHostError(paths->MoveTo(path, s.from.x, s.from.y));
            throwIfHostError(paths->LineTo(path, s.to.x, s.to.y));
        };
        if (kind == EffectKind::Effector) {
            for (const IconSegment& s : effectorIcon(place)) segment(s);
        } else {
            // The Field icon is one box outline plus a single diagonal in the same path.
            const DRAWBOT_RectF32 box = fieldIconBox(place);
            throwIfHostError(paths->AddRect(path, &box));
            segment(fieldIconDiagonal(place));
        }
        throwIfHostError(surfaceSuite->StrokePath(surface, pen, path));
    }

    DRAWBOT_FontRef font = nullptr;
    const SPErr fontErr = supplierSuite->NewDefaultFont(supplier, kStripFontSize, &font);
    objects.keep(font);
    throwIfHostError(fontErr);
    auto drawLine = [&](DRAWBOT_BrushRef brush, const std::u16string& text,
                        const DRAWBOT_PointF32& origin) {
        // Each line is left-aligned and cut at its end to `textWidth`.
        throwIfHostError(surfaceSuite->DrawString(surface, brush, font, text.c_str(), &origin,
                                                  kDRAWBOT_TextAlignment_Left,
                                                  kDRAWBOT_TextTruncation_End, textWidth(place)));
    };
    // The title follows the value of the kind's popup, such as "Mode", read from `params`.
    drawLine(titleBrush, utf16(stripTitle(kind, popupValue(kind, params, popupOf(kind)))),
             titleOrigin(place));
    drawLine(mutedBrush, statusLine(kind, in_data), statusOrigin(place));

    // Reached only after every draw call succeeded.
    event.evt_out_flags |= PF_EO_HANDLED_EVENT;
}

}  // namespace qf
