#pragma once
#include <memory>

#include "render/FrameRenderer.h"

namespace qf {

// The process's renderer for a driver (hardware or WARP). It is constructed on first use
// under one global lock, constructed again when an earlier construction failed or its device
// was lost, and lives until the module is unloaded.
std::shared_ptr<FrameRenderer> acquireRenderer(bool warp);

}  // namespace qf
