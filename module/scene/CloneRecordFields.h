#pragma once
#include <string_view>

#include "math/Vec3.h"

namespace qf {

// A clone's "slot" (its index among the generator's clones) read from its record: leading
// blanks, a sign and digits, anything after them ignored. Text that is not a number counts as
// 0, a negative slot as 0, and one past the range of int as its largest value.
int slotFromText(std::string_view text);

// A clone's "base" position: up to three numbers separated by commas (x, y, z), parts after
// the third ignored. A missing part or one that is not a number counts as 0, and so does NaN.
Vec3 basePositionFromText(std::string_view text);

}  // namespace qf
