/*
 * Asks the ntdll export RtlDllShutdownInProgress, looked up once; where it isn't found, the answer
 * is false.
 */
#include "render/ProcessExit.h"

#include <windows.h>

namespace qf {

bool processIsExiting() {
    using ShutdownInProgress = BOOLEAN(WINAPI*)();
    static const auto inProgress = reinterpret_cast<ShutdownInProgress>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress")));
    return inProgress && inProgress();
}

}  // namespace qf
