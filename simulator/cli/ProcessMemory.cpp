#include "ProcessMemory.h"

#include <windows.h>
#include <psapi.h>

namespace sim {

ProcessMemory processMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ProcessMemory memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        constexpr double mb = 1024.0 * 1024.0;
        memory.workingSetMb = static_cast<double>(counters.WorkingSetSize) / mb;
        // The commit charge, a process's private bytes, is counted as its page-file usage
        // (Wine fills in only this one of the two names for it).
        memory.privateMb = static_cast<double>(counters.PagefileUsage) / mb;
    }
    return memory;
}

}  // namespace sim
