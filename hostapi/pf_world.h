#pragma once
// An image buffer as the host's compositing calls take it. Filled out by the host from a
// world (AEGP_FillOutPFEffectWorld); valid while that world lives.
#include "hostapi/types.h"

using PF_WorldFlags = A_long;
constexpr PF_WorldFlags PF_WorldFlag_DEEP = 1;   // 16 bits per channel
constexpr PF_WorldFlags PF_WorldFlag_FLOAT = 2;  // float channels

struct PF_EffectWorld {
    PF_WorldFlags world_flags;
    A_long width;
    A_long height;
    A_long rowbytes;  // may be more than width times the pixel size
    void* data;       // the top row's first pixel
};
using PF_LayerDef = PF_EffectWorld;
