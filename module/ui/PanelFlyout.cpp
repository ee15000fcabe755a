/*
 * Answers the host's panel callbacks for snap sizes and the flyout menu, and carries out the one
 * flyout command. That command resizes a floating panel's top-level window to a fixed width and a
 * height taken from its monitor's work area, then lays out the controls again. The size callbacks
 * write into the host's array only when it is non-null with room for one entry. The command
 * handler turns the refcon back into the PanelState that createPanel gave the host, and turns an
 * exception into status text and error 1.
 */
#include "ui/PanelFlyout.h"

#include <windows.h>

#include <algorithm>
#include <exception>

#include "hostapi/utility_suite.h"
#include "ui/PanelControls.h"
#include "ui/PanelLayout.h"
#include "ui/PanelSuite.h"

namespace qf {

namespace {

constexpr A_LPoint kSnapSize{344, 620};
constexpr int kFloatingWidth = 380;
constexpr int kFloatingMaxHeight = 800;
constexpr int kFloatingMargin = 40;

void fitFloatingPanel(PanelState& state) {
    auto utility = panelSuite<AEGP_UtilitySuite13>();
    void* mainWindow = nullptr;
    checkPanelError(utility->AEGP_GetMainHWND(&mainWindow));

    const HWND root = GetAncestor(state.window, GA_ROOT);
    // A null root, or a root that is the host's main window, means the panel is docked, so nothing
    // is resized.
    if (root == nullptr || root == static_cast<HWND>(mainWindow)) {
        setPanelStatus(state, "Resize the dock by dragging its divider.");
        return;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(root, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    RECT frame{};
    GetWindowRect(root, &frame);

    // Example: a work area from 0 to 1040 gives min(800, 1040) - 40 = 760 high; a frame whose top
    // is at 400 then moves to y = min(400, 1040 - 760) = 280, so its bottom stays on screen.
    const int height = std::min<int>(kFloatingMaxHeight, work.bottom - work.top) - kFloatingMargin;
    // The lower bounds are applied last, so a screen too small keeps the top-left corner.
    const int x = std::max<int>(std::min<int>(frame.left, work.right - kFloatingWidth), work.left);
    const int y = std::max<int>(std::min<int>(frame.top, work.bottom - height), work.top);
    SetWindowPos(root, nullptr, x, y, kFloatingWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    layoutPanel(state);
}

}  // namespace

A_Err panelSnapSizes(AEGP_PanelRefcon, A_LPoint* sizes, A_long* count) {
    // An array the host says has no room is left alone.
    if (sizes != nullptr && *count >= 1) sizes[0] = kSnapSize;
    *count = 1;
    return A_Err_NONE;
}

A_Err panelFlyoutMenu(AEGP_PanelRefcon, AEGP_FlyoutMenuItem* items, A_long* count) {
    if (items != nullptr && *count >= 1) {
        items[0] = {1, AEGP_FlyoutMenuMarkType_NORMAL, true, kFitFloatingPanelCommand,
                    "Fit floating panel"};
    }
    *count = 1;
    return A_Err_NONE;
}

A_Err onPanelFlyoutCommand(AEGP_PanelRefcon refcon, AEGP_FlyoutMenuCmdID command) {
    if (command != kFitFloatingPanelCommand) return A_Err_NONE;
    // The refcon is the PanelState pointer that createPanel answered for this panel.
    PanelState& state = *reinterpret_cast<PanelState*>(refcon);
    try {
        fitFloatingPanel(state);
    } catch (const std::exception& e) {
        setPanelStatus(state, e.what());
        return 1;
    } catch (...) {
        return 1;
    }
    return A_Err_NONE;
}

}  // namespace qf
