#pragma once
#include <windows.h>

namespace sim {

// The host's main window: a real (hidden) top-level window, which a modal dialog would
// disable.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_; }
    void setEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }

private:
    HWND window_;
};

}  // namespace sim
