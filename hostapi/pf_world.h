#pragma once
// Pixel buffers the host hands an effect: the input layer and the output of a render.
#include "hostapi/types.h"

// One 8-bit pixel, in the host's channel order.
struct PF_Pixel {
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

struct PF_Rect {
    A_long left;
    A_long top;
    A_long right;   // one past the last column
    A_long bottom;  // one past the last row
};

// A world of 8-bit pixels; rows may be padded (`rowbytes` >= width * 4).
struct PF_LayerDef {
    A_long width;
    A_long height;
    A_long rowbytes;
    PF_Pixel* data;
};
using PF_EffectWorld = PF_LayerDef;
