#include <exception>

#include "hostapi/workspace_panel_suite.h"
#include "simulator/HostErrors.h"
#include "simulator/HostState.h"

namespace sim {

namespace {

A_Err registerCreatePanelHook(AEGP_PluginID plugin, const A_char* matchName,
                              AEGP_CreatePanelHook hook, AEGP_CreatePanelRefcon refcon,
                              A_Boolean paintBackground) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_RegisterCreatePanelHook").code) return err;
    if (matchName == nullptr || hook == nullptr) return kHostErrorGeneric;
    const bool added =
        host.panels.registerHook({plugin, matchName, hook, refcon, paintBackground != 0});
    return added ? A_Err_NONE : kHostErrorGeneric;
}

A_Err setTitle(AEGP_PanelH panel, const A_char* title) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_SetTitle").code) return err;
    PanelContainer* open = host.panels.find(panel);
    if (open == nullptr || title == nullptr) return kHostErrorBadHandle;
    open->setTitle(title);
    return A_Err_NONE;
}

A_Err toggleVisibility(const A_char* matchName) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_ToggleVisibility").code) return err;
    if (matchName == nullptr) return kHostErrorGeneric;
    try {
        return host.panels.toggle(matchName, static_cast<HWND>(host.mainWindow))
                   ? A_Err_NONE
                   : kHostErrorGeneric;
    } catch (const std::exception& e) {
        host.panels.noteProblem(e.what());  // the simulator could not make the windows
        return kHostErrorGeneric;
    }
}

A_Err isShown(const A_char* matchName, A_Boolean* tabShown, A_Boolean* frontmost) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_IsShown").code) return err;
    const PanelContainer* open = matchName ? host.panels.find(matchName) : nullptr;
    *tabShown = open != nullptr;
    *frontmost = open != nullptr && open->frontmost;
    return A_Err_NONE;
}

const AEGP_WorkspacePanelSuite1 table{registerCreatePanelHook, setTitle, toggleVisibility,
                                      isShown};

}  // namespace

void installWorkspacePanelSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
