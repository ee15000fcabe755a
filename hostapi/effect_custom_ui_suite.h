#pragma once
// An effect's way from a custom-UI event to the host's drawing interface. User-interface
// thread, inside PF_Cmd_EVENT only.
#include "hostapi/drawbot_suites.h"
#include "hostapi/pf_extras.h"

struct PF_EffectCustomUISuite1 {
    // The drawing reference of the event's window, valid for this event.
    A_Err (*PF_GetDrawingReference)(PF_ContextH context, DRAWBOT_DrawRef* drawing);
};

template <>
struct SuiteTraits<PF_EffectCustomUISuite1> {
    static constexpr const char* name = "PF Effect Custom UI Suite";
    static constexpr int32_t version = 1;
};
