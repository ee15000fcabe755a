/*
 * Defines the state shared by the calls and the window thread: unlocked mutex, null handles, false
 * flags, zero figures.
 */
#include "extobject/ProgressState.h"

namespace qf {

std::mutex progressMutex;
HANDLE progressThread = nullptr;
HANDLE progressStartedEvent = nullptr;
std::atomic<bool> progressCancelled{false};
std::atomic<bool> progressStopRequested{false};
std::atomic<int32_t> progressCurrent{0};
std::atomic<int32_t> progressTotal{0};
std::atomic<HWND> progressWindow{nullptr};

}  // namespace qf
