#pragma once
#include <windows.h>

namespace qf {

// The host's main window as the idle hook last saw it (may be null); the progress window
// opens centred over it. Any thread.
void publishMainWindow(HWND window);
HWND hostMainWindow();

}  // namespace qf
