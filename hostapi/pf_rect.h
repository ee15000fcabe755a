#pragma once
// A rectangle of pixels in the effect interface; right and bottom are exclusive.
#include "hostapi/rect.h"

using PF_Rect = A_Rect;
