#pragma once
#include "hostapi/command_suite.h"

namespace qf {

// The workspace panel's menu command; 0 while the panel is not registered, which start-up
// never does.
extern AEGP_Command panelCommandId;

inline bool isPanelCommand(AEGP_Command command) {
    return panelCommandId != 0 && command == panelCommandId;
}

// Shows or hides the panel; the host error of the toggle, or 1 on failure.
A_Err togglePanel();

}  // namespace qf
