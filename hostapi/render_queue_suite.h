/*
 * Declares the render queue's three states and the one-function table that reports which state the
 * queue is in.
 */
#pragma once
// The state of the host's render queue.
#include "hostapi/types.h"

using AEGP_RenderQueueState = A_long;
constexpr AEGP_RenderQueueState AEGP_RenderQueueState_STOPPED = 0;
constexpr AEGP_RenderQueueState AEGP_RenderQueueState_PAUSED = 1;
constexpr AEGP_RenderQueueState AEGP_RenderQueueState_RENDERING = 2;


// User-interface thread only.
struct AEGP_RenderQueueSuite1 {
    A_Err (*AEGP_GetRenderQueueState)(AEGP_RenderQueueState* state);
};

// The name and version this table is acquired under.
template <>
struct SuiteTraits<AEGP_RenderQueueSuite1> {
    static constexpr const char* name = "AEGP Render Queue Suite";
    static constexpr int32_t version = 1;
};
