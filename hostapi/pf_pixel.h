#pragma once
// Pixels of the host's image buffers, alpha first.
#include "hostapi/types.h"

struct PF_Pixel8 {
    A_u_char alpha;
    A_u_char red;
    A_u_char green;
    A_u_char blue;
};

// Full scale is 32768.
struct PF_Pixel16 {
    A_u_short alpha;
    A_u_short red;
    A_u_short green;
    A_u_short blue;
};

struct PF_PixelFloat {
    A_FpShort alpha;
    A_FpShort red;
    A_FpShort green;
    A_FpShort blue;
};
