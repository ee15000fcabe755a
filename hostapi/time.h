#pragma once
// Times and ratios as the host passes them: exact fractions.
#include "hostapi/types.h"

// value / scale seconds.
struct A_Time {
    A_long value;
    A_u_long scale;
};

// num / den; a pixel aspect ratio, for one.
struct A_Ratio {
    A_long num;
    A_u_long den;
};
