#pragma once
// Light layers.
#include "hostapi/project_handles.h"

using AEGP_LightType = A_long;
constexpr AEGP_LightType AEGP_LightType_PARALLEL = 0;
constexpr AEGP_LightType AEGP_LightType_SPOT = 1;
constexpr AEGP_LightType AEGP_LightType_POINT = 2;
constexpr AEGP_LightType AEGP_LightType_AMBIENT = 3;
constexpr AEGP_LightType AEGP_LightType_ENVIRONMENT = 4;

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_LightSuite3 {
    // A layer that is not a light answers an error.
    A_Err (*AEGP_GetLightType)(AEGP_LayerH light_layer, AEGP_LightType* light_type);
};

template <>
struct SuiteTraits<AEGP_LightSuite3> {
    static constexpr const char* name = "AEGP Light Suite";
    static constexpr int32_t version = 3;
};
