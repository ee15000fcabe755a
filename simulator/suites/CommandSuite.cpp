#include <atomic>

#include "simulator/HostState.h"

namespace sim {

namespace {

A_Err getUniqueCommand(AEGP_Command* command) {
    static std::atomic<AEGP_Command> next{20000};  // above every built-in command id
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_GetUniqueCommand").code) return err;
    *command = next++;
    return A_Err_NONE;
}

const AEGP_CommandSuite1 table{getUniqueCommand};

}  // namespace

void installCommandSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
