#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "extobject/HostMainWindow.h"
#include "host/AEError.h"
#include "actions/EffectActions.h"
#include "host/HostLog.h"
#include "plugin/Hooks.h"
#include "host/ModuleGlobals.h"
#include "host/QaRunner.h"
#include "host/ScriptBridge.h"
#include "host/SuiteHolder.h"
#include "host/UserMessages.h"
#include "hostapi/render_queue_suite.h"
#include "hostapi/utility_suite.h"
#include "ui/AssetActions.h"

namespace qf {

namespace {

constexpr A_long kMaxIdleSleep = 30;
constexpr uint64_t kEmptyDrainInterval = 701;

// True when the host is idle enough for the module's work: the render queue stopped,
// scripting available and no modal window over the main window.
bool hostIsIdle() {
    try {
        AEGP_RenderQueueState state = AEGP_RenderQueueState_STOPPED;
        {
            SuiteHolder<AEGP_RenderQueueSuite1> renderQueue(basicSuite);
            throwIfAeError(renderQueue->AEGP_GetRenderQueueState(&state));
        }
        if (state != AEGP_RenderQueueState_STOPPED) return false;

        SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
        A_Boolean available = false;
        throwIfAeError(utility->AEGP_IsScriptingAvailable(&available));
        if (!available) return false;
        void* window = nullptr;
        throwIfAeError(utility->AEGP_GetMainHWND(&window));
        const HWND mainWindow = static_cast<HWND>(window);
        publishMainWindow(mainWindow);
        return mainWindow == nullptr || !IsWindow(mainWindow) || IsWindowEnabled(mainWindow);
    } catch (...) {
        return false;
    }
}

void runAssetAction(const EffectAction& record) {
    SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
    void* mainWindow = nullptr;
    throwIfAeError(utility->AEGP_GetMainHWND(&mainWindow));
    const ScriptEvaluator idleEvaluator = idleEvaluate;
    performAssetAction(static_cast<HWND>(mainWindow), record.layerId, record.action,
                       idleEvaluator);
}

// Hands the pending actions to the script in one call: at once when something was queued
// or an Undo or Redo was seen, otherwise with an empty list at most every 701 ms. Asset
// actions run in the native dialogs first, each on its own: one failing doesn't stop the
// others or the script call.
void drainPendingActions() {
    drainActive = true;
    std::vector<EffectAction> taken;
    {
        std::lock_guard lock(pendingActionsMutex);
        taken.swap(pendingActions);
    }
    try {
        const uint64_t now = GetTickCount64();
        if (taken.empty() && !undoRedoSeen && now - lastDrainTick < kEmptyDrainInterval) {
            drainActive = false;
            return;
        }
        lastDrainTick = now;

        std::string list = "[";
        for (const EffectAction& record : taken) {
            if (isNativeAction(record.action)) {
                try {
                    runAssetAction(record);
                } catch (const std::exception& e) {
                    hostLog(e.what());
                    showUnlessQa(e.what());
                }
                continue;
            }
            if (list.size() > 1) list += ",";
            list += "[" + std::to_string(static_cast<int32_t>(record.layerId)) + "," +
                    std::to_string(static_cast<int32_t>(record.action)) + "," +
                    std::to_string(static_cast<int32_t>(record.instanceId)) + "]";
        }
        list += "]";

        const uint32_t undoRedoSent = undoRedoCount;
        const std::string result =
            runScript(jsxPrelude() + "Quillform.enqueueEffectActions(" + list + "," +
                      (undoRedoSeen ? "true" : "false") + ");");
        // An Undo or Redo that came while the script ran is for the next drain to send.
        if (undoRedoCount == undoRedoSent) undoRedoSeen = false;
        if (const auto message = textAfterMarker(result, kActionErrorMarker)) {
            hostLog(*message);
            showToUser(*message);
        }
    } catch (const std::exception& e) {
        hostLog(e.what());
    }
    drainActive = false;
}

// Learns the host's Duplicate and Clear command ids; tried again on the next idle call
// while Duplicate's id is unknown.
void discoverLayerCommandIds() {
    try {
        duplicateCommandId = std::stoi(runScript("app.findMenuCommandId('Duplicate');"));
        clearCommandId = std::stoi(runScript("app.findMenuCommandId('Clear');"));
    } catch (...) {
    }
}

}  // namespace

A_Err idle(AEGP_GlobalRefcon, AEGP_IdleRefcon, A_long* maxSleep) {
    try {
        if (maxSleep != nullptr) *maxSleep = std::min(*maxSleep, kMaxIdleSleep);
        if (!hostIsIdle()) return A_Err_NONE;
        if (!drainActive) drainPendingActions();
        if (duplicateCommandId == 0) discoverLayerCommandIds();
        if (!qaFolder.empty()) runQaRequest();
    } catch (...) {
        drainActive = false;
    }
    return A_Err_NONE;
}

}  // namespace qf
