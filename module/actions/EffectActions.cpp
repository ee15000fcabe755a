/*
 * Queues effect actions for a later drain, or runs one at once on the user-interface thread, and
 * supplies the two script evaluators the asset dialogs use. Queued records go into the shared
 * pendingActions list under its mutex. A direct run is refused during Undo or Redo and while
 * another direct run is in progress, which the performingEffectAction flag tracks. It also fails
 * when the host cannot run scripts. Asset actions then go to the native dialogs and all other
 * actions to the companion script.
 */
#include "actions/EffectActions.h"

#include <algorithm>
#include <stdexcept>

#include "host/AEError.h"
#include "host/HostLog.h"
#include "host/JsQuote.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/utility_suite.h"
#include "ui/AssetActions.h"

namespace qf {

void enqueueEffectAction(uint32_t layerId, uint32_t action, uint32_t instanceId) {
    if (layerId == 0) return;
    const EffectAction record{layerId, action, instanceId};
    std::lock_guard lock(pendingActionsMutex);
    // Equal records (same layer, action and instance) collapse, so a request repeated before the
    // drain runs once; the search is linear over the pending list while the lock is held.
    if (std::find(pendingActions.begin(), pendingActions.end(), record) != pendingActions.end()) {
        return;
    }
    pendingActions.push_back(record);
}

void performEffectAction(long layerId, long action, long instanceId) {
    if (undoRedoSeen) {
        hostLog("Skipped native effect action during Undo/Redo");
        return;
    }
    if (performingEffectAction) {
        hostLog("Skipped nested native effect action");
        return;
    }
    performingEffectAction = true;
    // The destructor resets the flag on every exit, including the throws below and the asset
    // path's early return, so a failed action doesn't block later ones.
    struct ClearFlag {
        ~ClearFlag() { performingEffectAction = false; }
    } clearFlag;

    hostLog("Native value action " + std::to_string(layerId) + "/" + std::to_string(action));
    SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
    A_Boolean available = false;
    throwIfAeError(utility->AEGP_IsScriptingAvailable(&available));
    if (!available) {
        throw std::runtime_error("After Effects is busy. Try the update again when it is idle.");
    }
    // Asset dialogs are parented to the host's main window and evaluate their scripts through
    // actionEvaluate.
    if (isNativeAction(static_cast<uint32_t>(action))) {
        void* mainWindow = nullptr;
        throwIfAeError(utility->AEGP_GetMainHWND(&mainWindow));
        const ScriptEvaluator actionEvaluator = actionEvaluate;
        performAssetAction(static_cast<HWND>(mainWindow), static_cast<uint32_t>(layerId),
                           static_cast<uint32_t>(action), actionEvaluator);
        return;
    }
    // Layer 12, action 3, instance 7 runs "return Quillform.effectAction(12,3,7);".
    runAuthoring("return Quillform.effectAction(" + std::to_string(layerId) + "," +
                 std::to_string(action) + "," + std::to_string(instanceId) + ");");
}

std::string idleEvaluate(const std::string& script) {
    // Only this exact text runs at once; any other text is quoted by jsQuote into a call that
    // queues it in the script.
    if (script == "Quillform.assetData();") return runScript(jsxPrelude() + script);
    return runScript(jsxPrelude() + "Quillform.enqueueAuthoring(" + jsQuote(script) + ");");
}

std::string actionEvaluate(const std::string& script) {
    // Prefixed with return, as the effect-action script is, so "Quillform.assetData();" runs as
    // "return Quillform.assetData();".
    return runAuthoring("return " + script);
}

}  // namespace qf
