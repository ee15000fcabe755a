#pragma once
// How streams nest: an effect's parameters lie inside the effect's own stream.
#include "hostapi/project_handles.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_DynamicStreamSuite5 {
    // The stream that holds `stream`, as a new stream the caller disposes of.
    A_Err (*AEGP_GetNewParentStreamRef)(AEGP_PluginID plugin, AEGP_StreamRefH stream,
                                        AEGP_StreamRefH* parent_stream);
};

template <>
struct SuiteTraits<AEGP_DynamicStreamSuite5> {
    static constexpr const char* name = "AEGP Dynamic Stream Suite";
    static constexpr int32_t version = 5;
};
