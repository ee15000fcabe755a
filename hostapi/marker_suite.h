#pragma once
// A marker's cue-point parameters: key and value texts, in the order they were added.
#include "hostapi/memory_suite.h"
#include "hostapi/stream_value.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_MarkerSuite3 {
    A_Err (*AEGP_CountCuePointParams)(AEGP_MarkerValP marker, A_long* num_params);
    // NUL-terminated UTF-16 texts in new handles the caller frees.
    A_Err (*AEGP_GetIndCuePointParam)(AEGP_MarkerValP marker, A_long param_index,
                                      AEGP_MemHandle* key, AEGP_MemHandle* value);
};

template <>
struct SuiteTraits<AEGP_MarkerSuite3> {
    static constexpr const char* name = "AEGP Marker Suite";
    static constexpr int32_t version = 3;
};
