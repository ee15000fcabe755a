#pragma once
#include <windows.h>

#include <cstdint>

#include "host/ScriptBridge.h"

namespace qf {

// User-interface thread. Runs one asset action (import model, choose texture, collect
// project, relink model) in the module's own dialogs, owned by `owner`, and tells the
// companion script the outcome through `evaluate`. Throws on failure; a cancel is no error.
void performAssetAction(HWND owner, uint32_t layerId, uint32_t action,
                        const ScriptEvaluator& evaluate);

}  // namespace qf
