#pragma once
// The host's menu commands.
#include "hostapi/types.h"

using AEGP_Command = A_long;
constexpr AEGP_Command AEGP_Command_ALL = -1;  // registers a hook for every command


// User-interface thread only.
struct AEGP_CommandSuite1 {
    // A command id no other command of the host uses.
    A_Err (*AEGP_GetUniqueCommand)(AEGP_Command* command);
};

template <>
struct SuiteTraits<AEGP_CommandSuite1> {
    static constexpr const char* name = "AEGP Command Suite";
    static constexpr int32_t version = 1;
};
