#pragma once
// What the script's progress calls and the progress window's thread share. The calls hold
// progressMutex and own the thread and event handles; the window thread never takes the
// mutex and sees the calls only through the atomics and two posted messages.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qf {

// Posted to the window: show the figures again; close.
constexpr UINT kProgressUpdateMessage = WM_APP + 1;
constexpr UINT kProgressCloseMessage = WM_APP + 2;

extern std::mutex progressMutex;
extern HANDLE progressThread;        // from a successful start until a stop that saw it end
extern HANDLE progressStartedEvent;  // manual reset; set once the window exists or failed
extern std::atomic<bool> progressCancelled;
extern std::atomic<bool> progressStopRequested;
extern std::atomic<int32_t> progressCurrent;
extern std::atomic<int32_t> progressTotal;
extern std::atomic<HWND> progressWindow;  // while it exists

}  // namespace qf
