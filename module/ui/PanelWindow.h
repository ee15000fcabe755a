#pragma once
// The panel's window: built by the host's create hook inside the container window the host
// gives it, which it subclasses. User-interface thread.
#include <windows.h>

#include "hostapi/workspace_panel_suite.h"

namespace qf {

// The create hook: builds the panel in `container`, fills the host's function table and
// answers the panel's state as its refcon. 0 on success, 1 on any failure; nothing is left
// behind in the container when building the controls fails.
A_Err createPanel(AEGP_GlobalRefcon pluginRefcon, AEGP_CreatePanelRefcon refcon,
                  AEGP_PlatformViewRef container, AEGP_PanelH panel,
                  AEGP_PanelFunctions1* functions, AEGP_PanelRefcon* panelRefcon);

// The container's window procedure while the panel lives in it.
LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qf
