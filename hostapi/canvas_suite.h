#pragma once
// What a render call is to draw: the composition, its time and destination, and one layer
// context per layer instance the renderer draws. Collapsed precompositions are expanded
// into the layers inside them; each context knows the top-level layer it lies under.
#include "hostapi/artisan.h"
#include "hostapi/matrix.h"
#include "hostapi/project_handles.h"
#include "hostapi/rect.h"
#include "hostapi/time.h"
#include "hostapi/world.h"

// One layer instance of a render call; the host's, valid until the call returns.
using AEGP_RenderLayerContextH = struct AEGP_RenderLayerContextOpaque*;

using AEGP_RenderHints = A_long;
constexpr AEGP_RenderHints AEGP_RenderHints_NONE = 0;

// Every function: a render thread, during the render call of `render_context`.
struct AEGP_CanvasSuite14 {
    A_Err (*AEGP_GetCompToRender)(PR_RenderContextH render_context, AEGP_CompH* comp);
    A_Err (*AEGP_GetNumLayersToRender)(PR_RenderContextH render_context, A_long* num_layers);
    A_Err (*AEGP_GetNthLayerContextToRender)(PR_RenderContextH render_context, A_long n,
                                             AEGP_RenderLayerContextH* layer_context);
    // The layer of the instance, in whichever composition it stands.
    A_Err (*AEGP_GetLayerFromLayerContext)(PR_RenderContextH render_context,
                                           AEGP_RenderLayerContextH layer_context,
                                           AEGP_LayerH* layer);
    // The layer of the rendered composition the instance lies under.
    A_Err (*AEGP_GetTopLayerFromLayerContext)(PR_RenderContextH render_context,
                                              AEGP_RenderLayerContextH layer_context,
                                              AEGP_LayerH* top_layer);
    A_Err (*AEGP_GetCompRenderTime)(PR_RenderContextH render_context, A_Time* time,
                                    A_Time* time_step);
    // The host's buffer the frame goes into; the host's, not to be disposed of.
    A_Err (*AEGP_GetCompDestinationBuffer)(PR_RenderContextH render_context, AEGP_CompH comp,
                                           AEGP_WorldH* destination);
    // Layer space to world space through every enclosing precomposition.
    A_Err (*AEGP_GetRenderLayerToWorldXform)(PR_RenderContextH render_context,
                                             AEGP_RenderLayerContextH layer_context,
                                             const A_Time* comp_time, A_Matrix4* transform);
    // The layer's content in layer space, in pixels.
    A_Err (*AEGP_GetRenderLayerBounds)(PR_RenderContextH render_context,
                                       AEGP_RenderLayerContextH layer_context,
                                       const A_Time* comp_time, A_LegacyRect* bounds);
    // 0 to 1, through every enclosing precomposition.
    A_Err (*AEGP_GetRenderOpacity)(PR_RenderContextH render_context,
                                   AEGP_RenderLayerContextH layer_context,
                                   const A_Time* comp_time, A_FpLong* opacity);
    A_Err (*AEGP_IsRenderLayerActive)(PR_RenderContextH render_context,
                                      AEGP_RenderLayerContextH layer_context,
                                      const A_Time* comp_time, A_Boolean* is_active);
    // Tells the user how far the frame is; an error answer means the user cancelled.
    A_Err (*AEGP_ReportArtisanProgress)(PR_RenderContextH render_context, A_long count_so_far,
                                        A_long num_total);
    // Renders the layer's own content (its source, drawn flat) into a new buffer at about
    // the suggested scale; `src_matrix` maps the buffer's pixels into layer space. A layer
    // with nothing to draw gives a null buffer. The caller disposes of the buffer with
    // AEGP_DisposeTexture.
    A_Err (*AEGP_RenderTexture)(PR_RenderContextH render_context,
                                AEGP_RenderLayerContextH layer_context,
                                AEGP_RenderHints render_hints, A_FloatPoint* suggested_scale,
                                A_FloatRect* src_rect, A_Matrix3* src_matrix,
                                AEGP_WorldH* texture);
    A_Err (*AEGP_DisposeTexture)(PR_RenderContextH render_context,
                                 AEGP_RenderLayerContextH layer_context, AEGP_WorldH texture);
    // The instance's own layer time at a time of the rendered composition.
    A_Err (*AEGP_MapCompToLayerTime)(PR_RenderContextH render_context,
                                     AEGP_RenderLayerContextH layer_context,
                                     const A_Time* comp_time, A_Time* layer_time);
};

template <>
struct SuiteTraits<AEGP_CanvasSuite14> {
    static constexpr const char* name = "AEGP Canvas Suite";
    static constexpr int32_t version = 14;
};
