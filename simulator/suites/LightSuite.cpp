// The Light suite.
#include "hostapi/light_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/suites/Answer.h"

namespace sim {

namespace {

// Maps the layer's light type to the host enum, and any type not listed becomes POINT. A layer
// that is not a light records a refusal.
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

// The suite has one entry, callable from any thread.
const AEGP_LightSuite3 table{anyThread<"AEGP_GetLightType", getLightType>};

}  // namespace

// The table is static, so its address stays valid after install.
void installLightSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
