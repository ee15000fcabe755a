#pragma once
// Which parameters each effect shows for the current choice in its popups. Plain logic; the
// host calls that apply it are in ParamVisibility.
#include <string_view>
#include <vector>

#include "effects/EffectKind.h"
#include "effects/ParamDescriptor.h"
#include "hostapi/pf_param_def.h"

namespace qf {

// The popup values the rules read (items count from 1); a kind reads only its own.
struct VisibilityInputs {
    A_long mode = 0;      // Controller "Mode": 1 Repeat, 2 Arrange
    A_long layout = 0;    // Controller "Layout": 1 Linear, 2 Radial, 3 Grid 2D, 4 Grid 3D
    A_long geometry = 0;  // Controller "Geometry Type": 1 Source artwork .. 7 Imported model
    A_long type = 0;      // Effector "Type": 1 Transform, 2 Variation, 3 Sequence
    A_long shape = 0;     // Field "Shape": 1 Linear, 2 Radial sweep, 3 Box, 4 Spherical
};

// The current value of the popup `name` of the kind's list, from the command's parameters.
A_long popupValue(EffectKind kind, PF_ParamDef* params[], const char* name);
VisibilityInputs readVisibilityInputs(EffectKind kind, PF_ParamDef* params[]);

// Whether the rules decide the record's visibility: not the hidden legacy point, the strip,
// the hidden floats or group ends (hiding a group start hides its group).
bool isVisibilityManaged(const ParamDescriptor& descriptor);

// Whether the record named `name` is hidden; every rule that names it applies.
bool isHiddenByRules(EffectKind kind, std::string_view name, const VisibilityInputs& inputs);

}  // namespace qf
