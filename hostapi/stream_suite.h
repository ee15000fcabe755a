#pragma once
// Property streams: a layer's own, and the parameters of its effects.
#include "hostapi/memory_suite.h"
#include "hostapi/stream_value.h"
#include "hostapi/time.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_StreamSuite11 {
    A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID plugin, AEGP_LayerH layer,
                                    AEGP_LayerStream which_stream, AEGP_StreamRefH* stream);
    // Parameter 0 is the effect's input layer.
    A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect, A_long* num_params);
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID plugin, AEGP_EffectRefH effect,
                                            A_long param_index, AEGP_StreamRefH* stream);
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
    // The name the user sees (or the original English one) as NUL-terminated UTF-16 text in
    // a new handle the caller frees.
    A_Err (*AEGP_GetStreamName)(AEGP_PluginID plugin, AEGP_StreamRefH stream,
                                A_Boolean force_english, AEGP_MemHandle* utf_stream_name);
    A_Err (*AEGP_GetStreamType)(AEGP_StreamRefH stream, AEGP_StreamType* stream_type);
    // A stream without a value (AEGP_StreamType_NO_DATA) answers an error. With
    // pre_expression false the stream's expression is applied.
    A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID plugin, AEGP_StreamRefH stream,
                                    AEGP_LTimeMode time_mode, const A_Time* time,
                                    A_Boolean pre_expression, AEGP_StreamValue2* value);
    A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* value);
    // A layer stream's value without a stream of one's own; nothing to dispose of.
    // `stream_type` may be null.
    A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layer, AEGP_LayerStream which_stream,
                                      AEGP_LTimeMode time_mode, const A_Time* time,
                                      A_Boolean pre_expression, AEGP_StreamVal2* value,
                                      AEGP_StreamType* stream_type);
};

template <>
struct SuiteTraits<AEGP_StreamSuite11> {
    static constexpr const char* name = "AEGP Stream Suite";
    static constexpr int32_t version = 11;
};
