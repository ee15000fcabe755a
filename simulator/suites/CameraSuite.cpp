// The Camera suite: the camera of a render call, and the default camera's distance.
#include "hostapi/camera_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/render/RenderCall.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// Every check runs before failed() is tested, so each problem is recorded and the first error is
// returned.
A_Err getCamera(PR_RenderContextH handle, const A_Time* time, AEGP_LayerH* camera) {
    Answer answer;
    auto call = answer.handle<RenderCallState>(handle, HandleKind::RenderContext);
    const double t = answer.seconds(time);
    answer.out(camera);
    if (answer.failed()) return answer.error();
    *camera = nullptr;
    // Takes the first camera layer, in the comp's layer order, that videoActive reports at t; when
    // there is none the result stays null and the call still succeeds.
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
        // A positive stored distance wins; otherwise it is derived from the comp item's width,
        // e.g. 1920 px gives 1920 × 25 / 18 ≈ 2666.67.
        return comp.cameraDistance > 0 ? comp.cameraDistance : answer.project().itemOf(comp).width * 25.0 / 18.0;
    });
}

const AEGP_CameraSuite2 table{
    anyThread<"AEGP_GetCamera", getCamera>,
    anyThread<"AEGP_GetDefaultCameraDistanceToImagePlane", getDefaultCameraDistanceToImagePlane>,
};

}  // namespace

// Registers the table with the host, which hands it to modules that ask for this suite.
void installCameraSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
