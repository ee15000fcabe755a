#pragma once
// The workspace panel's registration with the host: its Window-menu command, its create
// hook, and showing or hiding it. Nothing at start-up registers the panel, so until
// registerPanel runs its command id stays 0 and no host command is the panel's. Every
// routine here runs on the host's user-interface thread.
#include "host/ScriptBridge.h"
#include "hostapi/basic_suite.h"
#include "hostapi/command_suite.h"

namespace qf {

// The panel's match name with the host.
inline constexpr char kPanelMatchName[] = "Tarnveld.Quillform.Panel";
// The panel's title, and its command's name in the Window menu.
inline constexpr char kPanelTitle[] = "Kivo Drift";

// The basic suite every panel routine acquires its suites through; set by registerPanel.
extern SPBasicSuite* panelBasicSuite;
// The panel's menu command; 0 until registerPanel obtains one.
extern AEGP_Command panelCommandId;
// Runs the panel's script calls; empty until registerPanel fills it.
extern ScriptEvaluator panelEvaluator;

// Keeps the basic suite and the evaluator, obtains the menu command, puts it in the Window
// menu and registers the create hook. Throws std::runtime_error on a missing suite or a
// host error.
void registerPanel(SPBasicSuite* basic, AEGP_PluginID plugin, ScriptEvaluator evaluator);

inline bool isPanelCommand(AEGP_Command command) {
    return panelCommandId != 0 && command == panelCommandId;
}

// Shows or hides the panel: the host's result, or 1 when anything fails.
A_Err togglePanel();

// Enables the panel's menu command and checks it while the panel is shown in front. Throws
// on a missing suite or a host error.
void updatePanelMenu();

// Throws "Kivo Drift panel: AE error <code>" for a nonzero host result.
void checkPanelError(A_Err error);

}  // namespace qf
