#pragma once
// Items of the project: compositions and footage (solids are footage).
#include "hostapi/project_handles.h"
#include "hostapi/time.h"

using AEGP_ItemType = A_long;
constexpr AEGP_ItemType AEGP_ItemType_NONE = 0;
constexpr AEGP_ItemType AEGP_ItemType_FOLDER = 1;
constexpr AEGP_ItemType AEGP_ItemType_COMP = 2;
constexpr AEGP_ItemType AEGP_ItemType_FOOTAGE = 4;

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_ItemSuite14 {
    A_Err (*AEGP_GetItemType)(AEGP_ItemH item, AEGP_ItemType* type);
    // In pixels.
    A_Err (*AEGP_GetItemDimensions)(AEGP_ItemH item, A_long* width, A_long* height);
    A_Err (*AEGP_GetItemPixelAspectRatio)(AEGP_ItemH item, A_Ratio* pixel_aspect);
};

template <>
struct SuiteTraits<AEGP_ItemSuite14> {
    static constexpr const char* name = "AEGP Item Suite";
    static constexpr int32_t version = 14;
};
