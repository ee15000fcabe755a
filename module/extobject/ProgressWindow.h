#pragma once
#include <windows.h>

namespace qf {

// The allocation-progress window's thread: makes the topmost window centred over the host's
// main window, sets progressStartedEvent once the window exists (or could not be made), and
// runs its message loop until the window is closed.
//
// `pinnedModule` is a reference on the module taken for this thread; the thread gives it
// back as its very last act, so the module's code stays loaded for as long as the thread
// runs, even when the library is unloaded before the window could be stopped.
DWORD WINAPI progressThreadMain(void* pinnedModule);

}  // namespace qf
