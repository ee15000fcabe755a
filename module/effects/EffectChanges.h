#pragma once
// What an effect does when the user applies it and changes it: the precomposition check, the
// actions its buttons queue and the updates its key controls start. User-interface thread.
#include <cstdint>

#include "effects/EffectKind.h"
#include "hostapi/pf_extras.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

// Refuses a layer whose source isn't a composition; otherwise queues an update of the layer
// (not in a project opened only to render).
PF_Err sequenceSetup(const PF_InData* in_data, PF_OutData* out_data);

// Updates the parameters' visibility, then queues a button's action or runs the update a key
// control asks for; always asks the host to render again.
PF_Err userChangedParam(EffectKind kind, const PF_InData* in_data, PF_OutData* out_data,
                        PF_ParamDef* params[], const PF_UserChangedParamExtra* extra);

// The hidden "Instance ID" parameter's value as the id sent with actions: within the
// parameter's range, truncated; a value that is not a number reads as 0.
uint32_t instanceIdFromValue(double value);

// Whether changing the record named `name` updates the layer at once.
bool startsImmediateUpdate(EffectKind kind, const char* name);

}  // namespace qf
