#pragma once
// Host-owned memory handles: text the host returns, and blocks the module hands to the host.
#include "hostapi/types.h"

using AEGP_MemHandle = struct AEGP_MemHandleOpaque*;
using AEGP_MemSize = uint64_t;

using AEGP_MemFlag = A_long;
constexpr AEGP_MemFlag AEGP_MemFlag_NONE = 0;
constexpr AEGP_MemFlag AEGP_MemFlag_CLEAR = 1;  // the new block is zero-filled


// Every function may be called on any thread; one handle is used by one thread at a time.
struct AEGP_MemorySuite1 {
    // `what` names the block in the host's diagnostics.
    A_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin, const A_char* what, AEGP_MemSize size,
                               AEGP_MemFlag flags, AEGP_MemHandle* handle);
    A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle handle);
    // Locks nest: each lock is balanced by one unlock. The pointer is valid while locked.
    A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle handle, void** data);
    A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle handle);
    A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle handle, AEGP_MemSize* size);
};

template <>
struct SuiteTraits<AEGP_MemorySuite1> {
    static constexpr const char* name = "AEGP Memory Suite";
    static constexpr int32_t version = 1;
};
