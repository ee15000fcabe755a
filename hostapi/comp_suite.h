#pragma once
// Compositions and the items that hold them.
#include "hostapi/project_handles.h"

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_CompSuite26 {
    // An item that is not a composition answers an error.
    A_Err (*AEGP_GetCompFromItem)(AEGP_ItemH item, AEGP_CompH* comp);
    A_Err (*AEGP_GetItemFromComp)(AEGP_CompH comp, AEGP_ItemH* item);
};

template <>
struct SuiteTraits<AEGP_CompSuite26> {
    static constexpr const char* name = "AEGP Comp Suite";
    static constexpr int32_t version = 26;
};
