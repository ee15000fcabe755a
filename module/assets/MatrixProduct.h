#pragma once
#include "render/Matrix4.h"

namespace qf {

// a × b in single precision (row vectors: a applies first); element (i, j) is the sum over k
// of a(i, k) · b(k, j), accumulated from 0.
Matrix4 multiplyTransforms(const Matrix4& a, const Matrix4& b);

}  // namespace qf
