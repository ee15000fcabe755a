// The Light and Camera suites.
#include "hostapi/camera_suite.h"
#include "hostapi/light_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/render/RenderCall.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// Maps the layer's light type to the host enum, and any type not listed falls back to POINT.
// Non-light layers record a refusal.
A_Err getLightType(AEGP_LayerH handle, AEGP_LightType* type) {
    return answerAboutLayer(handle, type, [](const Layer& layer, Answer& answer) {
        if (layer.type != LayerType::Light) answer.refuse(kHostErrorGeneric, "a layer that is not a light");
        switch (layer.light.type) {
            case LightType::Parallel: return AEGP_LightType_PARALLEL;
            case LightType::Spot: return AEGP_LightType_SPOT;
            case LightType::Ambient: return AEGP_LightType_AMBIENT;
            case LightType::Environment: return AEGP_LightType_ENVIRONMENT;
            default: return AEGP_LightType_POINT;
        }
    });
}

// Finds the camera used at a time in the render context's composition; the output is null when
// none is active.
A_Err getCamera(PR_RenderContextH handle, const A_Time* time, AEGP_LayerH* camera) {
    Answer answer;
    auto call = answer.handle<RenderCallState>(handle, HandleKind::RenderContext);
    // The time is converted before the failure check, so a bad time is reported through the same
    // Answer.
    const double t = answer.seconds(time);
    answer.out(camera);
    if (answer.failed()) return answer.error();
    *camera = nullptr;
    // Layers are scanned in list order, and the first camera active at t wins.
    for (const Layer& layer : call->comp->layers) {
        if (layer.type == LayerType::Camera && videoActive(layer, t)) {
            *camera = LoadedProject::handle(layer);
            break;
        }
    }
    return A_Err_NONE;
}

A_Err getDefaultCameraDistanceToImagePlane(AEGP_CompH handle, A_FpLong* distance) {
    return answerAboutComp(handle, distance, [](const Composition& comp, Answer& answer) {
        // A positive stored distance is used as it is. Otherwise it is derived from the comp
        // item's width as width × 25 / 18; a 1920-wide comp gives about 2666.67.
        return comp.cameraDistance > 0 ? comp.cameraDistance : answer.project().itemOf(comp).width * 25.0 / 18.0;
    });
}

const AEGP_LightSuite3 lightSuite{anyThread<"AEGP_GetLightType", getLightType>};

const AEGP_CameraSuite2 cameraSuite{
    anyThread<"AEGP_GetCamera", getCamera>,
    anyThread<"AEGP_GetDefaultCameraDistanceToImagePlane", getDefaultCameraDistanceToImagePlane>,
};

}  // namespace

// Both suites share this one install call.
void installLightAndCameraSuites(HostState& host) {
    host.suites.add(&lightSuite);
    host.suites.add(&cameraSuite);
}

}  // namespace sim
