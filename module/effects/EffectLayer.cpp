/*
 * Finds the layer an effect sits on, its id, and whether its source is a composition. It uses
 * three host suites acquired on each call.
 */
#include "effects/EffectLayer.h"

#include "effects/EffectSuite.h"
#include "hostapi/item_suite.h"
#include "hostapi/layer_suite.h"
#include "hostapi/pf_interface_suite.h"

namespace qf {

EffectLayerContext resolveEffectLayer(const PF_InData* in_data) {
    EffectSuite<AEGP_PFInterfaceSuite1> pfInterface(in_data);
    EffectSuite<AEGP_LayerSuite15> layers(in_data);
    EffectSuite<AEGP_ItemSuite14> items(in_data);

    EffectLayerContext context;
    throwIfHostError(pfInterface->AEGP_GetEffectLayer(in_data->effect_ref, &context.layer));
    // Without a layer, the context keeps its defaults: id 0 and not a precomp.
    if (context.layer == nullptr) return context;
    throwIfHostError(layers->AEGP_GetLayerID(context.layer, &context.layerId));
    AEGP_ItemH source = nullptr;
    throwIfHostError(layers->AEGP_GetLayerSourceItem(context.layer, &source));
    // A layer with no source item stays marked as not a precomp.
    if (source != nullptr) {
        AEGP_ItemType type = AEGP_ItemType_NONE;
        throwIfHostError(items->AEGP_GetItemType(source, &type));
        context.isPrecomp = type == AEGP_ItemType_COMP;
    }
    return context;
}

}  // namespace qf
