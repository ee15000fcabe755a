#pragma once
#include <cstdint>

namespace qf {

// Which of the three effects a command is for. The Effector is shown to the user as the
// Modifier, the Field as the Zone.
enum class EffectKind : int32_t {
    Controller = 0,
    Effector = 1,
    Field = 2,
};

}  // namespace qf
