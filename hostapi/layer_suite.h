#pragma once
// The layers of a composition: their order, names, switches, timing and transforms.
#include "hostapi/matrix.h"
#include "hostapi/memory_suite.h"
#include "hostapi/stream_value.h"
#include "hostapi/time.h"

using AEGP_LayerFlags = A_long;
constexpr AEGP_LayerFlags AEGP_LayerFlag_NONE = 0;
constexpr AEGP_LayerFlags AEGP_LayerFlag_NULL_LAYER = 1 << 0;
constexpr AEGP_LayerFlags AEGP_LayerFlag_GUIDE_LAYER = 1 << 1;
constexpr AEGP_LayerFlags AEGP_LayerFlag_LAYER_IS_3D = 1 << 2;
constexpr AEGP_LayerFlags AEGP_LayerFlag_COLLAPSE = 1 << 3;  // collapse transformations
constexpr AEGP_LayerFlags AEGP_LayerFlag_TIME_REMAPPING = 1 << 4;

using AEGP_ObjectType = A_long;
constexpr AEGP_ObjectType AEGP_ObjectType_AV = 0;  // footage, a solid or a composition
constexpr AEGP_ObjectType AEGP_ObjectType_LIGHT = 1;
constexpr AEGP_ObjectType AEGP_ObjectType_CAMERA = 2;
constexpr AEGP_ObjectType AEGP_ObjectType_TEXT = 3;

// Any thread: the user-interface thread, or a render thread during a render call.
struct AEGP_LayerSuite15 {
    A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH comp, A_long* num_layers);
    // Index 0 is the top layer.
    A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH comp, A_long layer_index, AEGP_LayerH* layer);
    // NUL-terminated UTF-16 texts in new handles the caller frees. A layer the user never
    // renamed has an empty layer name; the source name is its source item's.
    A_Err (*AEGP_GetLayerName)(AEGP_PluginID plugin, AEGP_LayerH layer,
                               AEGP_MemHandle* layer_name, AEGP_MemHandle* source_name);
    // Null for a layer without a source (a camera, a light, a text layer).
    A_Err (*AEGP_GetLayerSourceItem)(AEGP_LayerH layer, AEGP_ItemH* source_item);
    A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layer, AEGP_CompH* comp);
    A_Err (*AEGP_GetLayerFlags)(AEGP_LayerH layer, AEGP_LayerFlags* flags);
    // Whether the layer is switched on and within its in and out points at the time.
    A_Err (*AEGP_IsVideoActive)(AEGP_LayerH layer, AEGP_LTimeMode time_mode,
                                const A_Time* time, A_Boolean* is_active);
    A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layer, AEGP_ObjectType* object_type);
    // The layer's own time at a composition time, by its start time and stretch.
    A_Err (*AEGP_ConvertCompToLayerTime)(AEGP_LayerH layer, const A_Time* comp_time,
                                         A_Time* layer_time);
    A_Err (*AEGP_GetLayerID)(AEGP_LayerH layer, AEGP_LayerIDVal* id);
    // Null when the composition has no layer of that id.
    A_Err (*AEGP_GetLayerFromLayerID)(AEGP_CompH comp, AEGP_LayerIDVal id, AEGP_LayerH* layer);
    // Null for a layer without a parent.
    A_Err (*AEGP_GetLayerParent)(AEGP_LayerH layer, AEGP_LayerH* parent);
    // Layer space to the composition's world space at a composition time: anchor point,
    // scale, rotation and position, then the parent's transform.
    A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layer, const A_Time* comp_time,
                                       A_Matrix4* transform);
};

template <>
struct SuiteTraits<AEGP_LayerSuite15> {
    static constexpr const char* name = "AEGP Layer Suite";
    static constexpr int32_t version = 15;
};
