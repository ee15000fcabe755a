/*
 * Reports the render queue state stored on the current host, callable only from the UI thread.
 */
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {

A_Err getRenderQueueState(AEGP_RenderQueueState* state) {
    *state = currentHost().renderQueueState;
    return A_Err_NONE;
}

const AEGP_RenderQueueSuite1 table{uiThread<"AEGP_GetRenderQueueState", getRenderQueueState>};

}  // namespace

void installRenderQueueSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
