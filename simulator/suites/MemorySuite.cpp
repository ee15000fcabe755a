#include "simulator/HostState.h"

namespace sim {

namespace {

A_Err newMemHandle(AEGP_PluginID, const A_char* what, AEGP_MemSize size, AEGP_MemFlag flags,
                   AEGP_MemHandle* handle) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_NewMemHandle").code) return err;
    *handle = host.memory.allocate(what ? what : "", size, (flags & AEGP_MemFlag_CLEAR) != 0);
    return A_Err_NONE;
}

A_Err freeMemHandle(AEGP_MemHandle handle) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_FreeMemHandle").code) return err;
    return host.memory.free(handle);
}

A_Err lockMemHandle(AEGP_MemHandle handle, void** data) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_LockMemHandle").code) return err;
    return host.memory.lock(handle, data);
}

A_Err unlockMemHandle(AEGP_MemHandle handle) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_UnlockMemHandle").code) return err;
    return host.memory.unlock(handle);
}

A_Err getMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
    HostState& host = currentHost();
    if (A_Err err = host.faults.onCall("AEGP_GetMemHandleSize").code) return err;
    return host.memory.size(handle, size);
}

const AEGP_MemorySuite1 table{newMemHandle, freeMemHandle, lockMemHandle, unlockMemHandle,
                              getMemHandleSize};

}  // namespace

void installMemorySuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
