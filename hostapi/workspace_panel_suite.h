#pragma once
// Dockable panels: the host creates a container window for each panel a plug-in registers
// and hands it to the plug-in's create hook, which builds its user interface inside.
#include "hostapi/types.h"

// The host's container window for one panel (an HWND on Windows).
using AEGP_PlatformViewRef = void*;
// The host's own handle of one open panel.
using AEGP_PanelH = struct AEGP_PanelOpaque*;
// What the plug-in's create hook answers for one panel; handed back to its panel callbacks.
using AEGP_PanelRefcon = struct AEGP_PanelRefconOpaque*;
// What the plug-in registered with its create hook.
using AEGP_CreatePanelRefcon = struct AEGP_CreatePanelRefconOpaque*;

// A size in pixels.
struct A_LPoint {
    A_long x;
    A_long y;
};

// One item of the panel's flyout menu (the menu behind the panel's tab).
using AEGP_FlyoutMenuCmdID = A_long;
using AEGP_FlyoutMenuMarkType = A_long;
constexpr AEGP_FlyoutMenuMarkType AEGP_FlyoutMenuMarkType_NORMAL = 0;

struct AEGP_FlyoutMenuItem {
    A_long indent;  // 1 for a top-level item
    AEGP_FlyoutMenuMarkType type;
    A_Boolean enabled;
    AEGP_FlyoutMenuCmdID command;
    const A_char* name;  // UTF-8; the host copies it
};

// The panel's callbacks, filled in by the create hook. Host's user-interface thread.
struct AEGP_PanelFunctions1 {
    // The sizes the panel snaps to. The host first passes a null array to learn the count,
    // then an array of that many entries; the count is in/out.
    A_Err (*SnapSizes)(AEGP_PanelRefcon refcon, A_LPoint* sizes, A_long* count);

    // The flyout menu's items, asked for the same way as the snap sizes.
    A_Err (*PopulateFlyout)(AEGP_PanelRefcon refcon, AEGP_FlyoutMenuItem* items,
                            A_long* count);

    // The user chose the flyout item with this command id.
    A_Err (*DoFlyoutCommand)(AEGP_PanelRefcon refcon, AEGP_FlyoutMenuCmdID command);
};

// Host's user-interface thread. Called when the panel is opened: build the user interface in
// `container`, fill `functions` and answer `refcon`. A nonzero result refuses the panel and
// the host closes its container.
using AEGP_CreatePanelHook = A_Err (*)(AEGP_GlobalRefcon plugin_refcon,
                                       AEGP_CreatePanelRefcon refcon,
                                       AEGP_PlatformViewRef container, AEGP_PanelH panel,
                                       AEGP_PanelFunctions1* functions,
                                       AEGP_PanelRefcon* panel_refcon);


// Every function: the host's user-interface thread only. Match names and titles are UTF-8.
struct AEGP_WorkspacePanelSuite1 {
    // Registers the panel under `match_name`; the hook runs each time the panel opens. With
    // `paint_background` the host fills the container before the plug-in paints.
    A_Err (*AEGP_RegisterCreatePanelHook)(AEGP_PluginID plugin, const A_char* match_name,
                                          AEGP_CreatePanelHook hook,
                                          AEGP_CreatePanelRefcon refcon,
                                          A_Boolean paint_background);

    // The title on the panel's tab (and on its window when it floats).
    A_Err (*AEGP_SetTitle)(AEGP_PanelH panel, const A_char* title);

    // Opens the panel when it is closed and closes it when it is open.
    A_Err (*AEGP_ToggleVisibility)(const A_char* match_name);

    // Whether the panel is open (its tab shown) and whether its tab is the front one.
    A_Err (*AEGP_IsShown)(const A_char* match_name, A_Boolean* tab_shown,
                          A_Boolean* frontmost);
};

template <>
struct SuiteTraits<AEGP_WorkspacePanelSuite1> {
    static constexpr const char* name = "AEGP Workspace Panel Suite";
    static constexpr int32_t version = 1;
};
