#pragma once
#include "hostapi/matrix.h"
#include "math/Matrix4.h"

namespace qf {

// A matrix of the host (doubles, row vectors, translation in the last row) narrowed to float.
Matrix4 matrixFromHost(const A_Matrix4& matrix);

// The host's 3 x 3 matrix of a texture's pixels to layer space as a 4 x 4 one: z passes
// through unchanged.
Matrix4 matrixFromHost(const A_Matrix3& matrix);

}  // namespace qf
