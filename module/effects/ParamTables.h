#pragma once
// The three effects' parameters: one base table each, and the expanded list the host sees.
// A record's position in an expanded list is its host parameter index (0 is the input layer).
#include <vector>

#include "effects/EffectKind.h"
#include "effects/ParamDescriptor.h"

namespace qf {

// The expanded list of an effect: the Controller's, the Effector's, or (any other kind) the
// Field's. Built once per process; any thread.
const std::vector<ParamDescriptor>& paramDescriptors(EffectKind kind);

// Numbers each record by its 1-based position, replaces the one "Position" point by the
// hidden "Legacy Position" and a "Position" group of three sliders (ids 2001 to 2005), and
// appends "Coordinate Version" (id 2090).
std::vector<ParamDescriptor> expandPositionParams(const std::vector<ParamDescriptor>& base);

// The record of host parameter `index` (from 1), or null when the list has none.
const ParamDescriptor* descriptorAt(EffectKind kind, int index);

// The host parameter index of the first record named `name` that is not a group start or
// end, or 0 when there is none.
int valueParamIndex(EffectKind kind, const char* name);

}  // namespace qf
