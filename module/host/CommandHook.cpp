/*
 * Sees every host command. Undo and redo empty the queued effect actions, and panel commands
 * toggle the panel. Duplicate and Clear run again inside a script guard that can refuse them.
 * layerCommandActive stops that re-issued command from being wrapped a second time when it comes
 * back through this hook.
 */
#include <stdexcept>

#include "host/HostLog.h"
#include "host/Hooks.h"
#include "host/ModuleGlobals.h"
#include "host/ScriptBridge.h"
#include "host/UserMessages.h"
#include "ui/PanelRegistration.h"

namespace qf {

namespace {

// Runs Duplicate or Clear inside the script's guard; true when the script ran it.
bool runWrappedLayerCommand(AEGP_Command command) {
    // Only the duplicate and clear commands reach here, so anything other than duplicate is clear.
    const std::string name = command == duplicateCommandId ? "Duplicate" : "Delete";
    // The script returns '0' when beginLayerCommand refuses, which leaves the command to the host;
    // the finally block runs endLayerCommand even if the command throws.
    const std::string script =
        jsxPrelude() + "(function(){if(Quillform.beginLayerCommand('" + name +
        "')!=='1')return '0';try{app.executeCommand(" + std::to_string(command) +
        ");}finally{Quillform.endLayerCommand();}return '1';}());";
    return runScript(script) == "1";
}

}  // namespace

A_Err commandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command,
                  AEGP_HookPriority, A_Boolean, A_Boolean* handled) {
    try {
        if (command == 0) return A_Err_NONE;
        hostLog("Observed AE command " + std::to_string(command));

        if (command == kRedoCommand || command == kUndoCommand) {
            undoRedoSeen = true;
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
        try {
            if (runWrappedLayerCommand(command)) *handled = true;
        } catch (const std::exception& e) {
            *handled = true;
            hostLog(e.what());
            showUnlessQa(e.what());
        }
        layerCommandActive = false;
    } catch (...) {
        layerCommandActive = false;
    }
    return A_Err_NONE;
}

}  // namespace qf
