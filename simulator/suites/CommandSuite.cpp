/*
 * Lets a module take new command ids and put them in the simulated host's menu. Ids come from one
 * process-wide atomic counter, so each request gets a new id even across threads. The menu calls
 * forward to currentHost().menu and turn its false result into kHostErrorGeneric. All four
 * functions are wrapped with uiThread.
 */
#include <atomic>

#include "simulator/core/HostCall.h"
#include "simulator/core/HostErrors.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {

A_Err getUniqueCommand(AEGP_Command* command) {
    // Static, so ids keep rising across hosts in the same process; the atomic increment hands
    // distinct ids to concurrent callers.
    static std::atomic<AEGP_Command> next{20000};  // above every built-in command id
    *command = next++;
    return A_Err_NONE;
}

A_Err insertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                        AEGP_MenuInsertPos position) {
    // A null name is refused here, before it can reach the menu.
    if (name == nullptr) return kHostErrorGeneric;
    return currentHost().menu.insert(command, name, menu, position) ? A_Err_NONE
                                                                     : kHostErrorGeneric;
}

A_Err enableCommand(AEGP_Command command) {
    return currentHost().menu.enable(command) ? A_Err_NONE : kHostErrorGeneric;
}

A_Err checkMarkMenuCommand(AEGP_Command command, A_Boolean check) {
    // Any nonzero A_Boolean counts as checked.
    return currentHost().menu.checkMark(command, check != 0) ? A_Err_NONE : kHostErrorGeneric;
}

const AEGP_CommandSuite1 table{uiThread<"AEGP_GetUniqueCommand", getUniqueCommand>,
                               uiThread<"AEGP_InsertMenuCommand", insertMenuCommand>,
                               uiThread<"AEGP_EnableCommand", enableCommand>,
                               uiThread<"AEGP_CheckMarkMenuCommand", checkMarkMenuCommand>};

}  // namespace

void installCommandSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
