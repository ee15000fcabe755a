#pragma once
// How streams nest: an effect's parameters lie inside the effect's own stream.
#include "hostapi/project_handles.h"

using AEGP_DynStreamFlags = A_long;
// The stream is not shown to the user; a hidden group hides everything inside it.
constexpr AEGP_DynStreamFlags AEGP_DynStreamFlag_HIDDEN = 1 << 1;

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_DynamicStreamSuite5 {
    // The stream that holds `stream`, as a new stream the caller disposes of.
    A_Err (*AEGP_GetNewParentStreamRef)(AEGP_PluginID plugin, AEGP_StreamRefH stream,
                                        AEGP_StreamRefH* parent_stream);
    A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH stream, AEGP_DynStreamFlags* flags);
    // Sets or clears one flag; with `undoable` the change is an undo step of its own.
    A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH stream, AEGP_DynStreamFlags one_flag,
                                       A_Boolean undoable, A_Boolean set);
};

template <>
struct SuiteTraits<AEGP_DynamicStreamSuite5> {
    static constexpr const char* name = "AEGP Dynamic Stream Suite";
    static constexpr int32_t version = 5;
};
