// The Layer suite: a composition's layers, their names, switches, timing and transforms.
#include "hostapi/layer_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/project/LayerEvaluation.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

// A null layer maps to a null handle rather than being dereferenced, for lookups that may find
// nothing.
AEGP_LayerH handleOrNull(const Layer* layer) { return layer ? LoadedProject::handle(*layer) : nullptr; }

A_Err getCompNumLayers(AEGP_CompH handle, A_long* count) {
    return answerAboutComp(handle, count, [](const Composition& comp, Answer&) {
        return static_cast<A_long>(comp.layers.size());
    });
}

// An out-of-range index records a refusal and yields a null handle; for a comp with 4 layers, the
// valid indices are 0 to 3.
A_Err getCompLayerByIndex(AEGP_CompH handle, A_long index, AEGP_LayerH* layer) {
    return answerAboutComp(handle, layer, [&](const Composition& comp, Answer& answer) -> AEGP_LayerH {
        if (index < 0 || index >= static_cast<A_long>(comp.layers.size())) {
            answer.refuse(kHostErrorBadArgument, "layer index " + std::to_string(index));
            return nullptr;
        }
        return LoadedProject::handle(comp.layers[index]);
    });
}

// Both outputs are checked before anything is allocated. Each name is returned as a new UTF-16
// memory handle, and a layer without a source item gets an empty source name.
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

// Yields a null handle when the project finds no source item for the layer.
A_Err getLayerSourceItem(AEGP_LayerH handle, AEGP_ItemH* item) {
    return answerAboutLayer(handle, item, [](const Layer& layer, Answer& answer) -> AEGP_ItemH {
        const Item* source = answer.project().sourceOf(layer);
        return source ? LoadedProject::handle(*source) : nullptr;
    });
}

// The composition comes from the project, since a layer is looked up through it rather than
// holding its composition directly.
A_Err getLayerParentComp(AEGP_LayerH handle, AEGP_CompH* comp) {
    return answerAboutLayer(handle, comp, [](const Layer& layer, Answer& answer) {
        return LoadedProject::handle(answer.project().compOf(layer));
    });
}

// Each switch adds its own bit; a 3D null layer, for example, yields NULL_LAYER | LAYER_IS_3D.
A_Err getLayerFlags(AEGP_LayerH handle, AEGP_LayerFlags* flags) {
    return answerAboutLayer(handle, flags, [](const Layer& layer, Answer&) {
        return (layer.null ? AEGP_LayerFlag_NULL_LAYER : 0) | (layer.guide ? AEGP_LayerFlag_GUIDE_LAYER : 0) |
               (layer.threeD ? AEGP_LayerFlag_LAYER_IS_3D : 0) | (layer.collapse ? AEGP_LayerFlag_COLLAPSE : 0) |
               (layer.timeRemapping ? AEGP_LayerFlag_TIME_REMAPPING : 0);
    });
}

// In layer-time mode, the given time is converted to comp seconds first; videoActive always judges
// comp time.
A_Err isVideoActive(AEGP_LayerH handle, AEGP_LTimeMode mode, const A_Time* time,
                    A_Boolean* active) {
    return answerAboutLayer(handle, active, [&](const Layer& layer, Answer& answer) -> A_Boolean {
        const double t = answer.seconds(time);
        return videoActive(layer, mode == AEGP_LTimeMode_LayerTime ? compSeconds(layer, t) : t);
    });
}

// Any layer that is not a light, camera or text layer reports as AV.
A_Err getLayerObjectType(AEGP_LayerH handle, AEGP_ObjectType* type) {
    return answerAboutLayer(handle, type, [](const Layer& layer, Answer&) {
        switch (layer.type) {
            case LayerType::Light: return AEGP_ObjectType_LIGHT;
            case LayerType::Camera: return AEGP_ObjectType_CAMERA;
            case LayerType::Text: return AEGP_ObjectType_TEXT;
            default: return AEGP_ObjectType_AV;
        }
    });
}

// If answer.seconds rejected the time, a zero time is returned instead of reading compTime's
// scale. Otherwise the layer-time seconds are expressed at the scale of the incoming time.
A_Err convertCompToLayerTime(AEGP_LayerH handle, const A_Time* compTime, A_Time* layerTime) {
    return answerAboutLayer(handle, layerTime, [&](const Layer& layer, Answer& answer) {
        const double t = answer.seconds(compTime);
        return answer.failed() ? A_Time{} : timeOf(layerSeconds(layer, t), compTime->scale);
    });
}

A_Err getLayerID(AEGP_LayerH handle, AEGP_LayerIDVal* id) {
    return answerAboutLayer(handle, id, [](const Layer& layer, Answer&) { return layer.id; });
}

// An id with no layer in this comp gives a null handle rather than a refusal.
A_Err getLayerFromLayerID(AEGP_CompH handle, AEGP_LayerIDVal id, AEGP_LayerH* layer) {
    return answerAboutComp(handle, layer, [&](const Composition& comp, Answer& answer) {
        return handleOrNull(answer.project().layerById(comp, id));
    });
}

A_Err getLayerParent(AEGP_LayerH handle, AEGP_LayerH* parent) {
    return answerAboutLayer(handle, parent, [](const Layer& layer, Answer& answer) {
        return handleOrNull(answer.project().parentOf(layer));
    });
}

// The matrix is evaluated at the given comp time, walking through the project, and converted into
// the host matrix layout.
A_Err getLayerToWorldXform(AEGP_LayerH handle, const A_Time* compTime, A_Matrix4* transform) {
    return answerAboutLayer(handle, transform, [&](const Layer& layer, Answer& answer) {
        return layerToWorld(answer.project(), layer, answer.seconds(compTime)).toHost();
    });
}

// Every entry may be called from any thread.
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
