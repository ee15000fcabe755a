/*
 * Appends QA log lines to a file opened and closed on each call, one thread at a time.
 */
#include "host/HostLog.h"

#include <windows.h>

#include <fstream>
#include <mutex>

#include "host/ModuleGlobals.h"

namespace qf {

namespace {
std::mutex hostLogMutex;
}

void hostLog(const std::string& message) {
    if (qaFolder.empty()) return;
    std::lock_guard lock(hostLogMutex);
    std::ofstream log(qaFolder / "host.log", std::ios::out | std::ios::app);
    log << GetTickCount64() << ' ' << message << '\n';
}

}  // namespace qf
