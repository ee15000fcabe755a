#include <atomic>

#include "simulator/HostErrors.h"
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

A_Err insertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                        AEGP_MenuInsertPos position) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_InsertMenuCommand").code) return err;
    if (name == nullptr) return kHostErrorGeneric;
    return host.menu.insert(command, name, menu, position) ? A_Err_NONE : kHostErrorGeneric;
}

A_Err enableCommand(AEGP_Command command) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_EnableCommand").code) return err;
    return host.menu.enable(command) ? A_Err_NONE : kHostErrorGeneric;
}

A_Err checkMarkMenuCommand(AEGP_Command command, A_Boolean check) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_CheckMarkMenuCommand").code) return err;
    return host.menu.checkMark(command, check != 0) ? A_Err_NONE : kHostErrorGeneric;
}

const AEGP_CommandSuite1 table{getUniqueCommand, insertMenuCommand, enableCommand,
                               checkMarkMenuCommand};

}  // namespace

void installCommandSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
