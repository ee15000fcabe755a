#pragma once
// Points and rectangles of the host's interface.
#include "hostapi/types.h"

struct A_FloatPoint {
    A_FpLong x;
    A_FpLong y;
};

struct A_FloatRect {
    A_FpLong left;
    A_FpLong top;
    A_FpLong right;
    A_FpLong bottom;
};

// Pixel rectangles; right and bottom are exclusive.
struct A_Rect {
    A_long left;
    A_long top;
    A_long right;
    A_long bottom;
};

struct A_LegacyRect {
    A_short left;
    A_short top;
    A_short right;
    A_short bottom;
};
