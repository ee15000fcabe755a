#pragma once
// The effects' actions: queued for the idle drain, or run at once.
#include <cstdint>
#include <string>

#include "host/ScriptBridge.h"

namespace qf {

// Any thread. Queues one action unless its layer id is 0 or the same record is pending.
void enqueueEffectAction(uint32_t layerId, uint32_t action, uint32_t instanceId);

// User-interface thread. Runs one action now: asset actions in the native dialogs, all
// others in the companion script. Throws what they throw; skipped (and logged) during an
// Undo or Redo and while another action runs.
void performEffectAction(long layerId, long action, long instanceId);

// What the native asset dialogs run their scripts with (as a ScriptEvaluator). From the idle
// drain, authoring goes to the script's own queue and only the asset-data query runs at
// once; from an effect action, the text runs at once inside the authoring guard.
std::string idleEvaluate(const std::string& script);
std::string actionEvaluate(const std::string& script);

}  // namespace qf
