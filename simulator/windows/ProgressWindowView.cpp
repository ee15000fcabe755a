/*
 * Finds the module's progress window by its class among this process's windows and copies its
 * state into a ProgressWindowView through the WindowDriver helpers. The first static, progress-bar
 * and button children supply the label, the bar and the cancel button.
 */
#include "simulator/windows/ProgressWindowView.h"

#include <commctrl.h>

#include "simulator/windows/WindowDriver.h"

namespace sim {

HWND waitForProgressWindow(std::chrono::milliseconds timeout) {
    return waitForOwnWindow(kProgressWindowClass, timeout);
}

bool waitForNoProgressWindow(std::chrono::milliseconds timeout) {
    // True as soon as no window of the class is found, false if one is still there when the
    // timeout ends.
    return waitUntil([] { return findOwnWindow(kProgressWindowClass) == nullptr; }, timeout);
}

ProgressWindowView readProgressWindow(HWND window) {
    ProgressWindowView view;
    view.window = window;
    view.title = windowText(window);
    GetWindowRect(window, &view.rect);
    view.style = GetWindowLongW(window, GWL_STYLE);
    view.extendedStyle = GetWindowLongW(window, GWL_EXSTYLE);
    view.label = windowText(childWindow(window, L"Static"));
    const HWND bar = childWindow(window, PROGRESS_CLASSW);
    // PBM_GETRANGE with wParam TRUE returns the low limit and with FALSE the high one.
    view.barLow = static_cast<int>(sendWithTimeout(bar, PBM_GETRANGE, TRUE, 0));
    view.barHigh = static_cast<int>(sendWithTimeout(bar, PBM_GETRANGE, FALSE, 0));
    view.barPosition = static_cast<int>(sendWithTimeout(bar, PBM_GETPOS, 0, 0));
    view.cancelButton = childWindow(window, L"Button");
    view.cancelText = windowText(view.cancelButton);
    view.cancelEnabled = IsWindowEnabled(view.cancelButton) != FALSE;
    return view;
}

}  // namespace sim
