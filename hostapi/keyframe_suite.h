#pragma once
// The keyframes of a stream; a marker stream's keyframes are its markers, in time order.
#include "hostapi/stream_value.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_KeyframeSuite5 {
    A_Err (*AEGP_GetStreamNumKFs)(AEGP_StreamRefH stream, A_long* num_keyframes);
    // The value at one keyframe, which the caller disposes of with AEGP_DisposeStreamValue.
    A_Err (*AEGP_GetNewKeyframeValue)(AEGP_PluginID plugin, AEGP_StreamRefH stream,
                                      A_long key_index, AEGP_StreamValue2* value);
};

template <>
struct SuiteTraits<AEGP_KeyframeSuite5> {
    static constexpr const char* name = "AEGP Keyframe Suite";
    static constexpr int32_t version = 5;
};
