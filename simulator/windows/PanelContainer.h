#pragma once
// One open panel in the simulated host: the container window the host makes for it (docked
// in the main window, or floating in a window of its own), the plug-in's function table and
// refcon, and what a user does to it: resize it, scroll it, open its flyout menu.
// User-interface thread.
#include <windows.h>

#include <string>
#include <vector>

#include "hostapi/workspace_panel_suite.h"

namespace sim {

enum class PanelPlacement { Docked, Floating };

struct PanelHookRegistration {
    AEGP_PluginID plugin;
    std::string matchName;
    AEGP_CreatePanelHook hook;
    AEGP_CreatePanelRefcon refcon;
    bool paintsBackground;
};

struct FlyoutItem {
    A_long indent;
    AEGP_FlyoutMenuMarkType type;
    bool enabled;
    AEGP_FlyoutMenuCmdID command;
    std::string name;
};

class PanelContainer {
public:
    // Makes the windows, `clientSize` being the container's client area. A docked panel
    // lies at the left edge of `mainWindow`'s client area and shows the main window.
    PanelContainer(const PanelHookRegistration& registration, PanelPlacement placement,
                   HWND mainWindow, SIZE clientSize);
    // Destroys the windows; the plug-in's window procedure sees them go.
    ~PanelContainer();
    PanelContainer(const PanelContainer&) = delete;
    PanelContainer& operator=(const PanelContainer&) = delete;

    // Calls the plug-in's create hook with the container; its result.
    A_Err create();

    const PanelHookRegistration& registration() const { return registration_; }
    PanelPlacement placement() const { return placement_; }
    HWND window() const { return container_; }
    // The window the panel's root ancestor should be: the floating frame, or the main window.
    HWND frame() const { return frame_; }
    AEGP_PanelH handle() { return reinterpret_cast<AEGP_PanelH>(this); }
    AEGP_PanelRefcon refcon() const { return refcon_; }
    const AEGP_PanelFunctions1& functions() const { return functions_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // Whether the panel's tab is the front one of its frame (a test may put another tab
    // in front).
    bool frontmost = true;

    // What the user does.
    void resizeClient(int width, int height);
    void scroll(int scrollBarCode);  // a click on the vertical scroll bar: WM_VSCROLL
    void turnWheel(int delta);       // the mouse wheel over the panel
    // Drags the vertical scroll bar's thumb by `pixels` (down when positive) through the
    // system's own scroll-bar tracking, and lets it go.
    void dragThumb(int pixels);
    std::vector<A_LPoint> snapSizes();
    std::vector<FlyoutItem> flyoutMenu();
    A_Err chooseFlyoutItem(AEGP_FlyoutMenuCmdID command);

private:
    PanelHookRegistration registration_;
    PanelPlacement placement_;
    HWND frame_ = nullptr;
    HWND container_ = nullptr;
    AEGP_PanelFunctions1 functions_{};
    AEGP_PanelRefcon refcon_ = nullptr;
    std::string title_;
};

}  // namespace sim
