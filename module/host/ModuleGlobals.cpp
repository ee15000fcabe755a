#include "host/ModuleGlobals.h"

namespace qf {

SPBasicSuite* basicSuite = nullptr;
AEGP_PluginID pluginId = 0;
std::filesystem::path pluginFolder;
std::filesystem::path qaFolder;
std::vector<EffectAction> pendingActions;
std::mutex pendingActionsMutex;
bool undoRedoSeen = false;
bool performingEffectAction = false;

}  // namespace qf
