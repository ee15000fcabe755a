#pragma once
// The companion script's "QF " controls on a layer: expression-control effects whose names
// begin with "QF " and whose parameter 1 holds the value.
#include <array>
#include <map>
#include <string>

#include "hostapi/project_handles.h"
#include "hostapi/time.h"

namespace qf {

// Four floats: a number (value, 0, 0, 0), a colour (red, green, blue, alpha) or a 3D point
// (x, y, z, 0). One made for an absent name holds (1, 1, 1, 1).
struct ControlValue {
    std::array<float, 4> v{1, 1, 1, 1};

    bool operator==(const ControlValue&) const = default;
};

using ControlMap = std::map<std::string, ControlValue>;  // by the full effect name
using LayerRefMap = std::map<std::string, AEGP_LayerIDVal>;  // layer references, 0 none

// The layer's controls at a layer time. Layer references go into `layerRefs` when it is
// given (added to what it holds). Any thread. Throws AEError for a failing host call.
ControlMap readLayerControls(AEGP_LayerH layer, const A_Time* layerTime, LayerRefMap* layerRefs);

// The first value of a control, or `whenAbsent` when the layer has no control of that name.
float controlValue(const ControlMap& controls, const std::string& name, float whenAbsent);

}  // namespace qf
