#include <stdexcept>

#include "host/HostLog.h"
#include "plugin/Hooks.h"
#include "host/ModuleGlobals.h"
#include "host/ScriptBridge.h"
#include "host/UserMessages.h"
#include "ui/PanelRegistration.h"

namespace qf {

namespace {

void reportFailure(const std::string& message) {
    hostLog(message);
    showUnlessQa(message);
}

// Runs Duplicate or Clear inside the script's guard; true when the host must not run it.
// Once beginLayerCommand has answered "1" the script has taken the command, so a failure
// from there on comes back as an action-error reply: the command may have run already.
// Anything thrown came before that point (the companion script missing or broken, the guard
// refusing with an error), so the host can still perform the command itself.
bool runWrappedLayerCommand(AEGP_Command command) {
    const std::string name = command == duplicateCommandId ? "Duplicate" : "Delete";
    const std::string script =
        jsxPrelude() + "(function(){if(Quillform.beginLayerCommand('" + name +
        "')!=='1')return '0';try{try{app.executeCommand(" + std::to_string(command) +
        ");}finally{Quillform.endLayerCommand();}}catch(e){return '" + kActionErrorMarker +
        "'+e.toString()+' (line '+e.line+')';}return '1';}());";
    try {
        const std::string reply = runScript(script);
        if (const auto failure = textAfterMarker(reply, kActionErrorMarker)) {
            reportFailure(*failure);
            return true;
        }
        return reply == "1";
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return false;
    }
}

}  // namespace

A_Err commandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command,
                  AEGP_HookPriority, A_Boolean, A_Boolean* handled) {
    try {
        if (command == 0) return A_Err_NONE;
        hostLog("Observed AE command " + std::to_string(command));

        if (command == kRedoCommand || command == kUndoCommand) {
            undoRedoSeen = true;
            ++undoRedoCount;
            std::lock_guard lock(pendingActionsMutex);
            pendingActions.clear();
            return A_Err_NONE;
        }
        if (isPanelCommand(command)) {
            *handled = true;
            return togglePanel();
        }
        if (command != duplicateCommandId && command != clearCommandId) return A_Err_NONE;
        if (layerCommandActive) return A_Err_NONE;

        layerCommandActive = true;
        if (runWrappedLayerCommand(command)) *handled = true;
        layerCommandActive = false;
    } catch (...) {
        layerCommandActive = false;
    }
    return A_Err_NONE;
}

}  // namespace qf
