#pragma once
// The layer an effect sits on. User-interface thread, inside an effect command.
#include "hostapi/pf_in_out_data.h"
#include "hostapi/project_handles.h"

namespace qf {

struct EffectLayerContext {
    AEGP_LayerH layer = nullptr;  // null when the host gives the effect no layer
    uint32_t layerId = 0;         // 0 when there is no layer
    bool isPrecomp = false;       // the layer's source is a composition
};

EffectLayerContext resolveEffectLayer(const PF_InData* in_data);

}  // namespace qf
