#pragma once
// The panel's callbacks that the host calls through the function table: snap sizes and the
// flyout menu. User-interface thread.
#include "hostapi/workspace_panel_suite.h"

namespace qf {

// The flyout item that fits a floating panel to its screen.
inline constexpr AEGP_FlyoutMenuCmdID kFitFloatingPanelCommand = 1;

// One snap size, 344 by 620; the count is 1 whether or not the host passed an array.
A_Err panelSnapSizes(AEGP_PanelRefcon refcon, A_LPoint* sizes, A_long* count);

// One item, "Fit floating panel"; the count is 1 whether or not the host passed an array.
A_Err panelFlyoutMenu(AEGP_PanelRefcon refcon, AEGP_FlyoutMenuItem* items, A_long* count);

// "Fit floating panel": a floating panel's window becomes 380 pixels wide and nearly as
// high as its screen's work area (800 at most); a docked panel says how to resize its dock.
// Other commands do nothing. Errors go to the status line and answer 1.
A_Err onPanelFlyoutCommand(AEGP_PanelRefcon refcon, AEGP_FlyoutMenuCmdID command);

}  // namespace qf
