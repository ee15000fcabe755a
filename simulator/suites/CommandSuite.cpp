#include <atomic>

#include "simulator/HostCall.h"
#include "simulator/HostState.h"

namespace sim {

namespace {

A_Err getUniqueCommand(AEGP_Command* command) {
    static std::atomic<AEGP_Command> next{20000};  // above every built-in command id
    *command = next++;
    return A_Err_NONE;
}

const AEGP_CommandSuite1 table{uiThread<"AEGP_GetUniqueCommand", getUniqueCommand>};

}  // namespace

void installCommandSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
