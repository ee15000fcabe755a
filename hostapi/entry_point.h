#pragma once
// The general plug-in's exported entry, "EntryPointFunc". User-interface thread, once, at
// the host's start-up.
#include "hostapi/basic_suite.h"

inline constexpr const char* kEntryPointFuncName = "EntryPointFunc";

using AEGP_PluginInitFunc = A_Err (*)(SPBasicSuite* pica_basicP, A_long major_version,
                                      A_long minor_version, AEGP_PluginID aegp_plugin_id,
                                      AEGP_GlobalRefcon* global_refconP);
