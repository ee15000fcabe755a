/*
 * Holds the panel's process-wide globals and wires the panel into the host. registerPanel stores
 * the basic suite and the evaluator, obtains a menu command, inserts it into the Window menu and
 * hooks panel creation to createPanel. Suites are acquired per call through panelSuite, which
 * reads panelBasicSuite, so registerPanel sets it before it requests any suite.
 */
#include "ui/PanelRegistration.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "hostapi/workspace_panel_suite.h"
#include "ui/PanelSuite.h"
#include "ui/PanelWindow.h"

namespace qf {

SPBasicSuite* panelBasicSuite = nullptr;
AEGP_Command panelCommandId = 0;
ScriptEvaluator panelEvaluator;

void checkPanelError(A_Err error) {
    if (error != A_Err_NONE) {
        // The host's numeric code goes into the message, and callers catching std::exception show
        // that text on the status line.
        throw std::runtime_error("Kivo Drift panel: AE error " + std::to_string(error));
    }
}

void registerPanel(SPBasicSuite* basic, AEGP_PluginID plugin, ScriptEvaluator evaluator) {
    panelBasicSuite = basic;
    panelEvaluator = nullptr;  // the previous target goes before the new one arrives
    panelEvaluator = std::move(evaluator);

    auto commands = panelSuite<AEGP_CommandSuite1>();
    auto panels = panelSuite<AEGP_WorkspacePanelSuite1>();
    checkPanelError(commands->AEGP_GetUniqueCommand(&panelCommandId));
    checkPanelError(commands->AEGP_InsertMenuCommand(panelCommandId, kPanelTitle,
                                                     AEGP_Menu_WINDOW, AEGP_MENU_INSERT_SORTED));
    checkPanelError(panels->AEGP_RegisterCreatePanelHook(plugin, kPanelMatchName, createPanel,
                                                         nullptr, true));
}

// Everything is caught, including a missing suite, so the caller only ever gets an error code.
A_Err togglePanel() {
    try {
        auto panels = panelSuite<AEGP_WorkspacePanelSuite1>();
        return panels->AEGP_ToggleVisibility(kPanelMatchName);
    } catch (...) {
        return 1;
    }
}

void updatePanelMenu() {
    auto commands = panelSuite<AEGP_CommandSuite1>();
    auto panels = panelSuite<AEGP_WorkspacePanelSuite1>();
    checkPanelError(commands->AEGP_EnableCommand(panelCommandId));
    A_Boolean shown = false;
    A_Boolean frontmost = false;
    checkPanelError(panels->AEGP_IsShown(kPanelMatchName, &shown, &frontmost));
    // The check mark needs both flags: a panel that is shown but behind another tab stays
    // unchecked.
    checkPanelError(commands->AEGP_CheckMarkMenuCommand(panelCommandId, shown && frontmost));
}

}  // namespace qf
