#pragma once
#include <windows.h>

namespace sim {

// The host's main window: a real (hidden) top-level window, which a modal dialog would
// disable. Its thread is the host's user-interface thread, where COM is initialised (single-
// threaded apartment) for as long as the window lives, as the module's dialogs expect.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_; }
    void setEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }

private:
    HRESULT com_;
    HWND window_;
};

}  // namespace sim
