#pragma once
// The drawable parts of one frame, from the layer contexts the host hands the render call:
// each context matched to the instance it stands for, the authoring layers skipped, ordinary
// layers drawn as planes of their captured artwork, "object" layers as built-in shapes or
// imported models, each part coloured by the clones that enclose it.
#include "render/RenderCallSuites.h"
#include "render/RenderFrame.h"
#include "scene/CloneColorEvaluator.h"
#include "scene/Hierarchy.h"

namespace qf {

struct FrameContexts {
    const RenderCallSuites& suites;
    PR_RenderContextH renderContext;
    A_Time time;
    A_long count;  // layer contexts of the call
};

// Appends the parts of every context to the frame's objects, in context order, reporting
// progress to the host every 32 contexts. Throws AEError for a failing host call (a cancel
// among them) and std::runtime_error for a layer the module can't draw.
void appendLayerParts(const FrameContexts& contexts, Hierarchy& hierarchy, CloneColorEvaluator& colors,
                      RenderFrame& frame);

}  // namespace qf
