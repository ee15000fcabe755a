#pragma once
// State the module keeps for its whole life in the host. Set once by EntryPointFunc on the
// user-interface thread and read everywhere after.
#include <filesystem>
#include <mutex>
#include <vector>

#include "host/EffectAction.h"
#include "hostapi/basic_suite.h"

namespace qf {

extern SPBasicSuite* basicSuite;
extern AEGP_PluginID pluginId;
extern std::filesystem::path pluginFolder;  // holds the module file and "Quillform.jsx"
extern std::filesystem::path qaFolder;      // empty: QA mode is off

extern std::vector<EffectAction> pendingActions;  // waiting for the idle drain
extern std::mutex pendingActionsMutex;

// User-interface thread flags.
extern bool undoRedoSeen;            // an Undo or Redo since the last completed drain
extern bool performingEffectAction;  // an effect action is running now

}  // namespace qf
