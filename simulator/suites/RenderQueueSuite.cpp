#include "simulator/HostState.h"

namespace sim {

namespace {

A_Err getRenderQueueState(AEGP_RenderQueueState* state) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_GetRenderQueueState").code) return err;
    *state = host.renderQueueState;
    return A_Err_NONE;
}

const AEGP_RenderQueueSuite1 table{getRenderQueueState};

}  // namespace

void installRenderQueueSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
