/*
 * Defines the module-wide state declared in the header with its starting values: no suite, plug-in
 * id 0, empty folders (QA off), no pending actions, every flag false and every counter zero.
 */
#include "host/ModuleGlobals.h"

namespace qf {

SPBasicSuite* basicSuite = nullptr;
AEGP_PluginID pluginId = 0;
std::filesystem::path pluginFolder;
std::filesystem::path qaFolder;
std::vector<EffectAction> pendingActions;
std::mutex pendingActionsMutex;
bool undoRedoSeen = false;
uint32_t undoRedoCount = 0;
bool performingEffectAction = false;
bool layerCommandActive = false;
bool drainActive = false;
uint64_t lastDrainTick = 0;
AEGP_Command duplicateCommandId = 0;
AEGP_Command clearCommandId = 0;
bool userPluginPathWritten = false;

}  // namespace qf
