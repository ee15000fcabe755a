#pragma once
// Numbers read from the companion script's records and controls, leniently and saturating:
// a corrupt number reads as 0 or clamps, never as an exception or undefined behaviour.
#include <cstdint>
#include <string_view>

namespace qf {

// A double narrowed to float: NaN gives 0, beyond the float range gives the largest float.
float saturatingFloat(double value);

// Truncated toward zero to a 32-bit integer: NaN gives 0, beyond the range clamps.
int32_t truncatedInt(double value);

// A record's decimal integer: leading white space, an optional sign, then digits; anything after
// them is ignored. No digits give 0; beyond the 32-bit range clamps.
int32_t recordInt(std::string_view text);

// A record's decimal number as strtod reads it, as a saturating float; no number gives 0.
float recordFloat(std::string_view text);

}  // namespace qf
