/*
 * Keeps the last published main-window handle in one atomic, so any thread can publish or read it
 * without a lock.
 */
#include "extobject/HostMainWindow.h"

#include <atomic>

namespace qf {

namespace {
std::atomic<HWND> mainWindow{nullptr};
}

void publishMainWindow(HWND window) { mainWindow.store(window); }
HWND hostMainWindow() { return mainWindow.load(); }

}  // namespace qf
