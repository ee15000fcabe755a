#pragma once
#include <memory>

#include "assets/Image.h"
#include "hostapi/world_suite.h"

namespace qf {

// A layer's artwork as the host rendered it into `world` (which stays the caller's): its
// pixels as straight float RGBA with their content key, shared with any earlier capture of
// the same pixels that is still in use, and with a recent one of the very same host bytes,
// whose conversion is kept across frames. Throws AEError for a failing host call.
std::shared_ptr<const Image> imageFromWorld(const AEGP_WorldSuite3& worlds, AEGP_WorldH world);

}  // namespace qf
