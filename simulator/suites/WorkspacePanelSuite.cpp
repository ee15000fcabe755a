/*
 * Connects the workspace panel suite to the host's panel registry, with every entry run on the UI
 * thread. A module first registers a creation hook under a match name. Toggling that name then
 * goes to the panel host along with the main window, and the title and shown-state calls look the
 * open panel up by handle or by match name.
 */
#include "hostapi/workspace_panel_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostErrors.h"
#include "simulator/core/HostState.h"
#include "simulator/windows/PanelHost.h"

namespace sim {

namespace {

A_Err registerCreatePanelHook(AEGP_PluginID plugin, const A_char* matchName,
                              AEGP_CreatePanelHook hook, AEGP_CreatePanelRefcon refcon,
                              A_Boolean paintBackground) {
    // A hook is kept only with both a match name and a function. Registration fails when the panel
    // host declines to add it.
    if (matchName == nullptr || hook == nullptr) return kHostErrorGeneric;
    const bool added =
        currentHost().panels.registerHook({plugin, matchName, hook, refcon, paintBackground != 0});
    return added ? A_Err_NONE : kHostErrorGeneric;
}

A_Err setTitle(AEGP_PanelH panel, const A_char* title) {
    PanelContainer* open = currentHost().panels.find(panel);
    // An unknown panel and a null title are both answered as a bad handle.
    if (open == nullptr || title == nullptr) return kHostErrorBadHandle;
    open->setTitle(title);
    return A_Err_NONE;
}

// The windows are made here, so a failure to make them is the simulator's own fault: the
// wrapper reports the exception with the hygiene problems.
A_Err toggleVisibility(const A_char* matchName) {
    if (matchName == nullptr) return kHostErrorGeneric;
    HostState& host = currentHost();
    return host.panels.toggle(matchName, static_cast<HWND>(host.mainWindow)) ? A_Err_NONE
                                                                             : kHostErrorGeneric;
}

// A null match name or a panel that isn't open reports not shown rather than an error. Frontmost
// is only true for an open panel.
A_Err isShown(const A_char* matchName, A_Boolean* tabShown, A_Boolean* frontmost) {
    const PanelContainer* open = matchName ? currentHost().panels.find(matchName) : nullptr;
    *tabShown = open != nullptr;
    *frontmost = open != nullptr && open->frontmost;
    return A_Err_NONE;
}

const AEGP_WorkspacePanelSuite1 table{
    uiThread<"AEGP_RegisterCreatePanelHook", registerCreatePanelHook>,
    uiThread<"AEGP_SetTitle", setTitle>,
    uiThread<"AEGP_ToggleVisibility", toggleVisibility>,
    uiThread<"AEGP_IsShown", isShown>,
};

}  // namespace

void installWorkspacePanelSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
