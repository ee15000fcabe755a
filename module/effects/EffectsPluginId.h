#pragma once
#include "hostapi/types.h"

namespace qf {

// The effects' own plug-in id, given by the host at the first effect global set-up and passed
// on every host call of effect code that takes one. 0 until then; written once, on the
// user-interface thread.
extern AEGP_PluginID effectsPluginId;

}  // namespace qf
