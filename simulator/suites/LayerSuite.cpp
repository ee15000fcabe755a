// The Layer suite: a composition's layers, their names, switches, timing and transforms.
#include "hostapi/layer_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

A_Err getCompNumLayers(AEGP_CompH handle, A_long* count) {
    Answer answer;
    const Composition* comp = answer.comp(handle);
    answer.out(count);
    if (answer.failed()) return answer.error();
    *count = static_cast<A_long>(comp->layers.size());
    return A_Err_NONE;
}

A_Err getCompLayerByIndex(AEGP_CompH handle, A_long index, AEGP_LayerH* layer) {
    Answer answer;
    const Composition* comp = answer.comp(handle);
    answer.out(layer);
    if (answer.failed()) return answer.error();
    if (index < 0 || index >= static_cast<A_long>(comp->layers.size())) {
        return answer.refuse(kHostErrorBadArgument, "layer index " + std::to_string(index));
    }
    *layer = LoadedProject::handle(comp->layers[index]);
    return A_Err_NONE;
}

A_Err getLayerName(AEGP_PluginID, AEGP_LayerH handle, AEGP_MemHandle* layerName,
                   AEGP_MemHandle* sourceName) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(layerName);
    answer.out(sourceName);
    if (answer.failed()) return answer.error();
    const Item* source = answer.project().sourceOf(*layer);
    MemoryState& memory = currentHost().memory;
    *layerName = memory.allocateUtf16("layer name", utf16Of(layer->name));
    *sourceName = memory.allocateUtf16("source name", utf16Of(source ? source->name : ""));
    return A_Err_NONE;
}

A_Err getLayerSourceItem(AEGP_LayerH handle, AEGP_ItemH* item) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(item);
    if (answer.failed()) return answer.error();
    const Item* source = answer.project().sourceOf(*layer);
    *item = source ? LoadedProject::handle(*source) : nullptr;
    return A_Err_NONE;
}

A_Err getLayerParentComp(AEGP_LayerH handle, AEGP_CompH* comp) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(comp);
    if (answer.failed()) return answer.error();
    *comp = LoadedProject::handle(answer.project().compOf(*layer));
    return A_Err_NONE;
}

A_Err getLayerFlags(AEGP_LayerH handle, AEGP_LayerFlags* flags) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(flags);
    if (answer.failed()) return answer.error();
    *flags = (layer->null ? AEGP_LayerFlag_NULL_LAYER : 0) |
             (layer->guide ? AEGP_LayerFlag_GUIDE_LAYER : 0) |
             (layer->threeD ? AEGP_LayerFlag_LAYER_IS_3D : 0) |
             (layer->collapse ? AEGP_LayerFlag_COLLAPSE : 0) |
             (layer->timeRemapping ? AEGP_LayerFlag_TIME_REMAPPING : 0);
    return A_Err_NONE;
}

A_Err isVideoActive(AEGP_LayerH handle, AEGP_LTimeMode mode, const A_Time* time,
                    A_Boolean* active) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    const double t = answer.seconds(time);
    answer.out(active);
    if (answer.failed()) return answer.error();
    *active = videoActive(*layer, mode == AEGP_LTimeMode_LayerTime ? compSeconds(*layer, t) : t);
    return A_Err_NONE;
}

A_Err getLayerObjectType(AEGP_LayerH handle, AEGP_ObjectType* type) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(type);
    if (answer.failed()) return answer.error();
    switch (layer->type) {
        case LayerType::Light: *type = AEGP_ObjectType_LIGHT; break;
        case LayerType::Camera: *type = AEGP_ObjectType_CAMERA; break;
        case LayerType::Text: *type = AEGP_ObjectType_TEXT; break;
        default: *type = AEGP_ObjectType_AV;
    }
    return A_Err_NONE;
}

A_Err convertCompToLayerTime(AEGP_LayerH handle, const A_Time* compTime, A_Time* layerTime) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    const double t = answer.seconds(compTime);
    answer.out(layerTime);
    if (answer.failed()) return answer.error();
    *layerTime = timeOf(layerSeconds(*layer, t), compTime->scale);
    return A_Err_NONE;
}

A_Err getLayerID(AEGP_LayerH handle, AEGP_LayerIDVal* id) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(id);
    if (answer.failed()) return answer.error();
    *id = layer->id;
    return A_Err_NONE;
}

A_Err getLayerFromLayerID(AEGP_CompH handle, AEGP_LayerIDVal id, AEGP_LayerH* layer) {
    Answer answer;
    const Composition* comp = answer.comp(handle);
    answer.out(layer);
    if (answer.failed()) return answer.error();
    const Layer* found = answer.project().layerById(*comp, id);
    *layer = found ? LoadedProject::handle(*found) : nullptr;
    return A_Err_NONE;
}

A_Err getLayerParent(AEGP_LayerH handle, AEGP_LayerH* parent) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    answer.out(parent);
    if (answer.failed()) return answer.error();
    const Layer* found = answer.project().parentOf(*layer);
    *parent = found ? LoadedProject::handle(*found) : nullptr;
    return A_Err_NONE;
}

A_Err getLayerToWorldXform(AEGP_LayerH handle, const A_Time* compTime, A_Matrix4* transform) {
    Answer answer;
    const Layer* layer = answer.layer(handle);
    const double t = answer.seconds(compTime);
    answer.out(transform);
    if (answer.failed()) return answer.error();
    *transform = layerToWorld(answer.project(), *layer, t).toHost();
    return A_Err_NONE;
}

const AEGP_LayerSuite15 table{
    anyThread<"AEGP_GetCompNumLayers", getCompNumLayers>,
    anyThread<"AEGP_GetCompLayerByIndex", getCompLayerByIndex>,
    anyThread<"AEGP_GetLayerName", getLayerName>,
    anyThread<"AEGP_GetLayerSourceItem", getLayerSourceItem>,
    anyThread<"AEGP_GetLayerParentComp", getLayerParentComp>,
    anyThread<"AEGP_GetLayerFlags", getLayerFlags>,
    anyThread<"AEGP_IsVideoActive", isVideoActive>,
    anyThread<"AEGP_GetLayerObjectType", getLayerObjectType>,
    anyThread<"AEGP_ConvertCompToLayerTime", convertCompToLayerTime>,
    anyThread<"AEGP_GetLayerID", getLayerID>,
    anyThread<"AEGP_GetLayerFromLayerID", getLayerFromLayerID>,
    anyThread<"AEGP_GetLayerParent", getLayerParent>,
    anyThread<"AEGP_GetLayerToWorldXform", getLayerToWorldXform>,
};

}  // namespace

void installLayerSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
