/*
 * Creates the hidden main window of the simulated host on the calling thread after entering a
 * single-threaded COM apartment, and undoes both in the destructor. The class is registered once
 * per process with DefWindowProcW as its procedure, so the window does nothing of its own.
 */
#include "simulator/windows/MainWindow.h"

#include <objbase.h>

#include <stdexcept>

namespace sim {

namespace {
constexpr wchar_t kClassName[] = L"QuillformSimulatorMainWindow";

void registerClassOnce() {
    // The lambda runs once per process; a zero atom is kept, so every later construction throws as
    // well.
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    if (atom == 0) throw std::runtime_error("cannot register the main window's class");
}
}  // namespace

// S_FALSE also counts as SUCCEEDED, and it too is balanced by CoUninitialize.
MainWindow::MainWindow() : com_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
    registerClassOnce();
    // Without WS_VISIBLE the window stays hidden until something shows it.
    window_ = CreateWindowExW(0, kClassName, L"Simulated host", WS_OVERLAPPEDWINDOW, 100, 100,
                              1280, 800, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        if (SUCCEEDED(com_)) CoUninitialize();
        throw std::runtime_error("cannot create the main window");
    }
}

MainWindow::~MainWindow() {
    DestroyWindow(window_);
    if (SUCCEEDED(com_)) CoUninitialize();
}

}  // namespace sim
