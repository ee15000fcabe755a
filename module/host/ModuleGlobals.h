#pragma once
// State the module keeps for its whole life in the host. Set once by EntryPointFunc on the
// user-interface thread and read everywhere after.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "host/EffectAction.h"
#include "hostapi/basic_suite.h"
#include "hostapi/command_suite.h"

namespace qf {

extern SPBasicSuite* basicSuite;
extern AEGP_PluginID pluginId;
extern std::filesystem::path pluginFolder;  // holds the module file and "Quillform.jsx"
extern std::filesystem::path qaFolder;      // empty: QA mode is off

extern std::vector<EffectAction> pendingActions;  // waiting for the idle drain
extern std::mutex pendingActionsMutex;

// User-interface thread state of the effect actions and the hooks.
extern bool undoRedoSeen;            // an Undo or Redo since the last completed drain
extern uint32_t undoRedoCount;       // Undo and Redo commands seen, to spot one during a drain
extern bool performingEffectAction;  // an effect action is running now
extern bool layerCommandActive;      // the command hook runs a wrapped Duplicate or Clear
extern bool drainActive;             // the idle hook's drain runs
extern uint64_t lastDrainTick;       // GetTickCount64 at the start of the last drain
extern AEGP_Command duplicateCommandId;  // 0 until learned from the host
extern AEGP_Command clearCommandId;      // 0 until learned from the host
extern bool userPluginPathWritten;   // the QA runner has tried to write the plug-in path

}  // namespace qf
