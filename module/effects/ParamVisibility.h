#pragma once
// Shows or hides each effect's parameters for the current popup choices, by the hidden flag
// of their streams. Changes only flags that differ, so a repeated call changes nothing.
// User-interface thread, inside a parameter change or parameter UI update.
#include "effects/EffectKind.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

void updateParamVisibility(EffectKind kind, const PF_InData* in_data, PF_ParamDef* params[]);

}  // namespace qf
