#pragma once
#include <cstdint>

namespace qf {

// How a parameter becomes a host parameter (see ParamDefinition).
enum class ParamType : uint32_t {
    CustomStrip = 0,             // the title strip the effect draws itself
    HiddenFloat = 1,             // "Instance ID"
    GroupStart = 2,
    GroupEnd = 3,
    FloatSlider = 4,
    Popup = 5,
    Point3D = 6,
    Checkbox = 7,
    Color = 8,
    Button = 9,
    CoordinateVersionFloat = 10, // 0 in projects saved before it existed, 1 in new ones
};

// One parameter of an effect. The expanded lists hold them in host parameter order; the
// ids are stored in users' projects and never change.
struct ParamDescriptor {
    const char* name;      // what the rules match on; empty for group ends and the strip
    ParamType type;
    double defaultValue;   // slider value, 1-based popup item, checkbox on when not 0,
                           // a button's action code, a point's x
    double minimum;
    double maximum;
    double sliderMaximum;
    double yDefault;
    double zDefault;
    const char* items;     // popup items joined by "|", or a button's label
    uint8_t startCollapsed;
    uint32_t id;           // 0 in the base tables; given by the expansion
    uint8_t hidden;        // hidden from the user from the start
};

}  // namespace qf
