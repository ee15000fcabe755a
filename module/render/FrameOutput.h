#pragma once
#include <vector>

#include "render/RenderCallSuites.h"

namespace qf {

// The host's destination buffer of the frame and what it holds.
struct Destination {
    AEGP_WorldH world = nullptr;
    AEGP_WorldType type = AEGP_WorldType_8;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Writes the rendered frame (premultiplied float RGBA, row 0 first) into the destination as
// straight colour of its depth: through a buffer of the module's own, composited over the
// destination by the host. The buffer is disposed of on every way out. Throws AEError.
void copyToDestination(const RenderCallSuites& suites, SPBasicSuite* basic, const Destination& destination,
                       const std::vector<float>& premultiplied);

}  // namespace qf
