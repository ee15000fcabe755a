#pragma once
// The camera a composition is seen through.
#include "hostapi/artisan.h"
#include "hostapi/project_handles.h"
#include "hostapi/time.h"

struct AEGP_CameraSuite2 {
    // A render thread, during the render call of `render_context`. The topmost camera layer
    // active at the time, or null when the composition has none (the default camera).
    A_Err (*AEGP_GetCamera)(PR_RenderContextH render_context, const A_Time* comp_time,
                            AEGP_LayerH* camera_layer);
    // Any thread. The default camera's distance to the image plane, in pixels.
    A_Err (*AEGP_GetDefaultCameraDistanceToImagePlane)(AEGP_CompH comp, A_FpLong* distance);
};

template <>
struct SuiteTraits<AEGP_CameraSuite2> {
    static constexpr const char* name = "AEGP Camera Suite";
    static constexpr int32_t version = 2;
};
