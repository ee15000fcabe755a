#pragma once
#include "math/Matrix4.h"
#include "math/Vec3.h"

namespace qf {

// The view from `eye` along `forward` (points ahead get positive z). When forward is
// within about 8 degrees of `up`, (0, 0, 1) serves as up instead.
Matrix4 lookAt(const Vec3& eye, const Vec3& forward, const Vec3& up);

// The perspective projection clip = (sx x, sy y, A z + B, z) mapping view depth `nearZ` to 0
// and `farZ` to 1.
Matrix4 perspective(float sx, float sy, float nearZ, float farZ);

}  // namespace qf
