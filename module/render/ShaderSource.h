#pragma once
#include <string_view>

namespace qf {

// The renderer's whole GPU program in HLSL, compiled at run time into the entry points `vs`
// (vs_5_0), `ps` and `shadowPS` (ps_5_0).
extern const std::string_view shaderSource;

}  // namespace qf
