#include "host/Hooks.h"

namespace qf {

// Until the hooks do their work, every command is left to the host.
A_Err commandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command, AEGP_HookPriority,
                  A_Boolean, A_Boolean*) {
    return A_Err_NONE;
}

A_Err idle(AEGP_GlobalRefcon, AEGP_IdleRefcon, A_long*) { return A_Err_NONE; }

}  // namespace qf
