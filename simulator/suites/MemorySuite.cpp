/*
 * Thin wrappers that route the memory suite's new, free, lock, unlock and size calls to the host's
 * shared memory state, which tracks each handle. Allocation takes a label and asks for zeroed
 * memory when the CLEAR flag is set. Free and unlock are wrapped as release calls; the other three
 * are plain any-thread calls.
 */
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"

namespace sim {

namespace {

// A null description becomes an empty label; the CLEAR bit is passed on as a request for cleared
// memory.
A_Err newMemHandle(AEGP_PluginID, const A_char* what, AEGP_MemSize size, AEGP_MemFlag flags,
                   AEGP_MemHandle* handle) {
    *handle = currentHost().memory.allocate(what ? what : "", size,
                                            (flags & AEGP_MemFlag_CLEAR) != 0);
    return A_Err_NONE;
}

A_Err freeMemHandle(AEGP_MemHandle handle) { return currentHost().memory.free(handle); }

A_Err lockMemHandle(AEGP_MemHandle handle, void** data) {
    return currentHost().memory.lock(handle, data);
}

A_Err unlockMemHandle(AEGP_MemHandle handle) { return currentHost().memory.unlock(handle); }

A_Err getMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
    return currentHost().memory.size(handle, size);
}

// Free and unlock use anyThreadRelease, the wrapper used for calls that give something back.
const AEGP_MemorySuite1 table{
    anyThread<"AEGP_NewMemHandle", newMemHandle>,
    anyThreadRelease<"AEGP_FreeMemHandle", freeMemHandle>,
    anyThread<"AEGP_LockMemHandle", lockMemHandle>,
    anyThreadRelease<"AEGP_UnlockMemHandle", unlockMemHandle>,
    anyThread<"AEGP_GetMemHandleSize", getMemHandleSize>,
};

}  // namespace

void installMemorySuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
