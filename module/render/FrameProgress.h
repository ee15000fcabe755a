#pragma once
// The progress callback of one frame: what the frame pass calls as it goes.
#include <functional>

#include "host/SuiteHolder.h"
#include "hostapi/canvas_suite.h"

namespace qf {

// Reports (done, total) to the host for the render call of `context`, through that call's
// Canvas suite (which must outlive the callback). A nonzero answer (the user cancelled)
// throws AEError with it.
std::function<void(unsigned done, unsigned total)> frameProgressCallback(
    const SuiteHolder<AEGP_CanvasSuite14>& canvas, PR_RenderContextH context);

}  // namespace qf
