#pragma once
#include "scene/CloneColorSettings.h"

namespace qf {

// A modifier's value for one clone, before its zones weigh it: 1 for Transform, the clone's
// seeded number for Variation, and for Sequence the clone's step along the layout's
// `layoutCount` clones (0 for the first, 1 for the last, shifted by the step offset).
double modifierValue(const ModifierSettings& modifier, int slot, int layoutCount);

// How far the modifier tints the clone toward its colour, in [0, 1]; 0 when the product is
// not a number.
float tintAmount(const ModifierSettings& modifier, double value, float weight);

}  // namespace qf
