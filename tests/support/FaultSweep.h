#pragma once
// Helpers of tests that fail every host call in turn.
#include <string>

#include "simulator/facade/Simulator.h"

namespace qftest {

// The host call the journal shows failing with `code`: its function and detail, or empty.
inline std::string injectedCall(sim::Simulator& simulator, A_Err code) {
    std::string call;
    for (const auto& entry : simulator.host().calls.entries()) {
        if (entry.result == code) call = entry.function + " " + entry.detail;
    }
    return call;
}

// A text the module couldn't lock, or couldn't reach without the Memory suite, stays with
// the host: the only thing such a failure may leave behind.
inline bool leavesTextWithHost(const std::string& call) {
    return call.rfind("AEGP_LockMemHandle", 0) == 0 || call == "AcquireSuite AEGP Memory Suite v1";
}

}  // namespace qftest
