// The Canvas suite: what one render call draws, answered from its render context.
#include <algorithm>
#include <cmath>

#include "hostapi/canvas_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/render/LayerContent.h"
#include "simulator/render/RenderCall.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// A texture the host refuses to make: more than this many pixels a side, or in all.
constexpr double kMaxTextureSide = 32768;
// 1 << 26 is 67,108,864 pixels, e.g. 8192 × 8192, far below the 32768 × 32768 that the side limit
// alone would allow.
constexpr double kMaxTexturePixels = 1 << 26;

std::shared_ptr<RenderCallState> callOf(PR_RenderContextH handle, Answer& answer) {
    return answer.handle<RenderCallState>(handle, HandleKind::RenderContext);
}

// The layer context must belong to the render call it is asked about.
std::shared_ptr<LayerContextRecord> contextOf(PR_RenderContextH call, AEGP_RenderLayerContextH handle,
                                              Answer& answer) {
    auto state = callOf(call, answer);
    auto context = answer.handle<LayerContextRecord>(handle, HandleKind::LayerContext);
    // A context that belongs to another call is refused. When the call handle itself is bad, null
    // comes back even for a valid context, and the table has already recorded why.
    if (state && context && context->call != state) {
        answer.refuse(kHostErrorBadHandle, "a layer context of another render call");
        return nullptr;
    }
    return state ? context : nullptr;
}

// answerFrom with the render call as the object, so fill receives the RenderCallState.
template <typename Out, typename Fill>
A_Err answerAboutCall(PR_RenderContextH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return callOf(handle, answer); }, fill);
}

A_Err getCompToRender(PR_RenderContextH handle, AEGP_CompH* comp) {
    return answerAboutCall(handle, comp, [](const RenderCallState& call, Answer&) {
        return LoadedProject::handle(*call.comp);
    });
}

A_Err getNumLayersToRender(PR_RenderContextH handle, A_long* count) {
    return answerAboutCall(handle, count, [](const RenderCallState& call, Answer&) {
        return static_cast<A_long>(call.layerContexts.size());
    });
}

A_Err getNthLayerContextToRender(PR_RenderContextH handle, A_long n,
                                 AEGP_RenderLayerContextH* context) {
    return answerAboutCall(handle, context, [&](const RenderCallState& call,
                                                Answer& answer) -> AEGP_RenderLayerContextH {
        // n must lie in [0, count): with 3 layer contexts, n = 3 is refused with
        // kHostErrorBadArgument and the result is null.
        if (n >= 0 && n < static_cast<A_long>(call.layerContexts.size())) return call.layerContexts[n];
        answer.refuse(kHostErrorBadArgument, "layer context index " + std::to_string(n));
        return nullptr;
    });
}

template <typename Out, typename Fill>
A_Err answerAboutContext(PR_RenderContextH call, AEGP_RenderLayerContextH handle, Out* out, Fill fill) {
    return answerFrom(out, [&](Answer& answer) { return contextOf(call, handle, answer); }, fill);
}

A_Err getLayerFromLayerContext(PR_RenderContextH call, AEGP_RenderLayerContextH handle,
                               AEGP_LayerH* layer) {
    return answerAboutContext(call, handle, layer, [](const LayerContextRecord& context, Answer&) {
        return LoadedProject::handle(context.instance().layer());
    });
}

A_Err getTopLayerFromLayerContext(PR_RenderContextH call, AEGP_RenderLayerContextH handle,
                                  AEGP_LayerH* layer) {
    return answerAboutContext(call, handle, layer, [](const LayerContextRecord& context, Answer&) {
        return LoadedProject::handle(context.instance().topLayer());
    });
}

A_Err getCompRenderTime(PR_RenderContextH handle, A_Time* time, A_Time* step) {
    Answer answer;
    auto call = callOf(handle, answer);
    answer.out(time);
    answer.out(step);
    if (answer.failed()) return answer.error();
    *time = call->time;
    *step = {1, static_cast<A_u_long>(call->comp->wholeFrameRate())};
    return A_Err_NONE;
}

A_Err getCompDestinationBuffer(PR_RenderContextH handle, AEGP_CompH comp, AEGP_WorldH* world) {
    Answer answer;
    auto call = callOf(handle, answer);
    answer.out(world);
    if (answer.failed()) return answer.error();
    // Only the composition being rendered has a destination buffer; an unknown comp handle looks
    // up as null and is refused here as well.
    if (answer.project().comp(comp) != call->comp) {
        return answer.refuse(kHostErrorBadArgument, "a composition other than the one rendered");
    }
    *world = call->destinationHandle;
    return A_Err_NONE;
}

// One instance's state at a time of the rendered composition.
template <typename Fill>
A_Err answerState(PR_RenderContextH call, AEGP_RenderLayerContextH handle, const A_Time* time,
                  Fill fill) {
    Answer answer;
    auto context = contextOf(call, handle, answer);
    const double t = answer.seconds(time);
    if (answer.failed()) return answer.error();
    // The instance is evaluated on the project the render call holds; fill checks its own result
    // pointer and returns the Answer's error.
    const InstanceState state = evaluateInstance(*context->call->project, context->instance(), t);
    return fill(answer, state);
}

A_Err getRenderLayerToWorldXform(PR_RenderContextH call, AEGP_RenderLayerContextH context,
                                 const A_Time* time, A_Matrix4* transform) {
    return answerState(call, context, time, [&](Answer& answer, const InstanceState& state) {
        // out() records a null pointer, and the returned error then reports it.
        if (answer.out(transform)) *transform = state.world.toHost();
        return answer.error();
    });
}

// The source's size, at any time: no state of the instance needs evaluating.
A_Err getRenderLayerBounds(PR_RenderContextH call, AEGP_RenderLayerContextH handle,
                           const A_Time* time, A_LegacyRect* bounds) {
    Answer answer;
    auto context = contextOf(call, handle, answer);
    // seconds() is called only to refuse a null time or one of scale 0; the value is not used.
    answer.seconds(time);
    answer.out(bounds);
    if (answer.failed()) return answer.error();
    const Item* source = answer.project().sourceOf(context->instance().layer());
    // A_short holds at most 32767, so a 40000 px wide source reports 32767; a layer without a
    // source gives an empty rectangle.
    auto side = [](int pixels) { return static_cast<A_short>(std::clamp(pixels, 0, 32767)); };
    *bounds = {0, 0, side(source ? source->width : 0), side(source ? source->height : 0)};
    return A_Err_NONE;
}

A_Err getRenderOpacity(PR_RenderContextH call, AEGP_RenderLayerContextH context,
                       const A_Time* time, A_FpLong* opacity) {
    return answerState(call, context, time, [&](Answer& answer, const InstanceState& state) {
        if (answer.out(opacity)) *opacity = state.opacity;
        return answer.error();
    });
}

A_Err isRenderLayerActive(PR_RenderContextH call, AEGP_RenderLayerContextH context,
                          const A_Time* time, A_Boolean* active) {
    return answerState(call, context, time, [&](Answer& answer, const InstanceState& state) {
        if (answer.out(active)) *active = state.active;
        return answer.error();
    });
}

A_Err mapCompToLayerTime(PR_RenderContextH call, AEGP_RenderLayerContextH context,
                         const A_Time* compTime, A_Time* layerTime) {
    return answerState(call, context, compTime, [&](Answer& answer, const InstanceState& state) {
        // Layer time keeps the scale of the comp time passed in: layerSeconds 1.5 at scale 24
        // gives {36, 24}. compTime is known to be non-null here because seconds() accepted it.
        if (answer.out(layerTime)) *layerTime = timeOf(state.layerSeconds, compTime->scale);
        return answer.error();
    });
}

A_Err reportArtisanProgress(PR_RenderContextH handle, A_long done, A_long total) {
    Answer answer;
    auto call = callOf(handle, answer);
    if (answer.failed()) return answer.error();
    // The lock guards progress, since calls on other threads may append to it.
    std::lock_guard lock(call->mutex);
    call->progress.push_back({done, total});
    // cancelAtProgress names the report that cancels: a value of 3 makes the third report return
    // kHostErrorCancelled, and only exactly that count matches.
    const bool cancel = static_cast<int>(call->progress.size()) == call->cancelAtProgress;
    return cancel ? kHostErrorCancelled : A_Err_NONE;
}

A_Err renderTexture(PR_RenderContextH call, AEGP_RenderLayerContextH handle, AEGP_RenderHints,
                    A_FloatPoint* scale, A_FloatRect* sourceRect, A_Matrix3* matrix,
                    AEGP_WorldH* texture) {
    Answer answer;
    // sourceRect may be null; scale, matrix and texture must not be.
    auto context = contextOf(call, handle, answer);
    answer.out(scale);
    answer.out(matrix);
    answer.out(texture);
    if (answer.failed()) return answer.error();
    const LoadedProject& project = *context->call->project;
    const Layer& layer = context->instance().layer();
    const Item* source = project.sourceOf(layer);
    *texture = nullptr;
    *matrix = {};
    // Written as negated tests so a NaN scale is refused too; infinities are refused by isfinite.
    if (!(scale->x > 0) || !(scale->y > 0) || !std::isfinite(scale->x) || !std::isfinite(scale->y)) {
        return answer.refuse(kHostErrorBadArgument, "a texture scale that is not positive");
    }
    // The part of layer space drawn: the whole content, or the rectangle asked for.
    A_FloatRect area{0, 0, source ? static_cast<double>(source->width) : 0.0,
                     source ? static_cast<double>(source->height) : 0.0};
    // A rectangle passed by the caller replaces the whole source area, even where it reaches
    // outside the source.
    if (sourceRect != nullptr) area = *sourceRect;
    const double w = area.right - area.left, h = area.bottom - area.top;
    // An empty or inverted area, or a layer without a source, succeeds with a null texture and a
    // zero matrix.
    if (source == nullptr || !(w > 0) || !(h > 0)) return A_Err_NONE;  // nothing to draw
    // Each side is rounded to whole texels, at least 1: width 100 at scale 0.5 gives 50 columns,
    // and width 1 at scale 0.2 gives 1.
    const double columns = std::max(1.0, std::round(w * scale->x));
    const double rows = std::max(1.0, std::round(h * scale->y));
    // Checked before anything is allocated: 20000 × 20000 passes the side limit but is 4e8 pixels,
    // so it is refused as out of memory.
    if (columns > kMaxTextureSide || rows > kMaxTextureSide || columns * rows > kMaxTexturePixels) {
        return answer.refuse(kHostErrorOutOfMemory, "a texture too large to make");
    }

    // The state is taken at the render call's own time, not at a time passed in; only compSeconds
    // is used, to find the content time.
    const InstanceState state = evaluateInstance(project, context->instance(), context->call->time.value /
                                                     static_cast<double>(context->call->time.scale));
    const LayerContent content(project, layer, contentSeconds(layer, state.compSeconds));
    auto pixels = std::make_shared<WorldPixels>(context->call->destination->type,
                                                static_cast<int>(columns), static_cast<int>(rows));
    // Each texel samples the content at its centre: with w = 100 and 50 columns, stepX is 2 and
    // texel 0 samples layer x = left + 1.
    const double stepX = w / columns, stepY = h / rows;
    for (int y = 0; y < pixels->height; ++y) {
        for (int x = 0; x < pixels->width; ++x) {
            pixels->set(x, y, content.at(area.left + (x + 0.5) * stepX, area.top + (y + 0.5) * stepY));
        }
    }
    // Texture pixels to layer space, for row vectors (u, v, 1).
    matrix->mat[0][0] = stepX;
    matrix->mat[1][1] = stepY;
    // Row 2 holds the translation, so texel (0, 0) maps to (left, top), and with stepX 2 texel
    // (10, 0) maps to left + 20.
    matrix->mat[2][0] = area.left;
    matrix->mat[2][1] = area.top;
    matrix->mat[2][2] = 1;
    *texture = static_cast<AEGP_WorldH>(currentHost().handles.add(
        HandleKind::Texture, HandleTable::Owner::Module, pixels,
        "texture of layer " + std::to_string(layer.id) + " (" + context->call->name + ")"));
    // The texture is registered as owned by the module, which releases it through DisposeTexture;
    // the label names the layer and the call.
    return A_Err_NONE;
}

A_Err disposeTexture(PR_RenderContextH call, AEGP_RenderLayerContextH context, AEGP_WorldH texture) {
    Answer answer;
    // The context is checked first, so a bad or foreign context fails the call before the texture
    // is touched; the handle table checks the texture itself.
    contextOf(call, context, answer);
    if (answer.failed()) return answer.error();
    answer.dispose(texture, HandleKind::Texture);
    return answer.error();
}

const AEGP_CanvasSuite14 table{
    anyThread<"AEGP_GetCompToRender", getCompToRender>,
    anyThread<"AEGP_GetNumLayersToRender", getNumLayersToRender>,
    anyThread<"AEGP_GetNthLayerContextToRender", getNthLayerContextToRender>,
    anyThread<"AEGP_GetLayerFromLayerContext", getLayerFromLayerContext>,
    anyThread<"AEGP_GetTopLayerFromLayerContext", getTopLayerFromLayerContext>,
    anyThread<"AEGP_GetCompRenderTime", getCompRenderTime>,
    anyThread<"AEGP_GetCompDestinationBuffer", getCompDestinationBuffer>,
    anyThread<"AEGP_GetRenderLayerToWorldXform", getRenderLayerToWorldXform>,
    anyThread<"AEGP_GetRenderLayerBounds", getRenderLayerBounds>,
    anyThread<"AEGP_GetRenderOpacity", getRenderOpacity>,
    anyThread<"AEGP_IsRenderLayerActive", isRenderLayerActive>,
    anyThread<"AEGP_ReportArtisanProgress", reportArtisanProgress>,
    anyThread<"AEGP_RenderTexture", renderTexture>,
    anyThreadRelease<"AEGP_DisposeTexture", disposeTexture>,
    anyThread<"AEGP_MapCompToLayerTime", mapCompToLayerTime>,
};

}  // namespace

// Registers the Canvas suite table with the host.
void installCanvasSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
