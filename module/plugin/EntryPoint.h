#pragma once
// The general plug-in's exported entry: keeps the host's basic suite and plug-in id, finds
// the plug-in and QA folders, and registers the renderer and the hooks. 1 on any failure.
#include "hostapi/entry_point.h"

extern "C" __declspec(dllexport) A_Err EntryPointFunc(SPBasicSuite* pica_basicP,
                                                      A_long major_version, A_long minor_version,
                                                      AEGP_PluginID aegp_plugin_id,
                                                      AEGP_GlobalRefcon* global_refconP);
