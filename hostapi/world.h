#pragma once
// Host image buffers ("worlds"): pixels of 8 or 16 bits per channel, or float, in the
// channel order alpha, red, green, blue. Rows may be padded: step by the row bytes.
#include "hostapi/types.h"

using AEGP_WorldH = struct AEGP_WorldOpaque*;

using AEGP_WorldType = A_long;
constexpr AEGP_WorldType AEGP_WorldType_NONE = 0;
constexpr AEGP_WorldType AEGP_WorldType_8 = 1;
constexpr AEGP_WorldType AEGP_WorldType_16 = 2;   // full scale is 32768
constexpr AEGP_WorldType AEGP_WorldType_32 = 3;   // float, 1.0 is full scale, not clamped
