#pragma once
// The host's own 4x4 transforms, in double precision: row vectors, translation in the last
// row, so a point p maps to p x M and a child's transform composes as child x parent.
#include <array>

#include "hostapi/matrix.h"

namespace sim {

struct Matrix {
    std::array<std::array<double, 4>, 4> m{};

    static Matrix identity();
    static Matrix translation(double x, double y, double z);
    static Matrix scaling(double x, double y, double z);
    // Degrees, positive from y toward z, from z toward x, and from x toward y (clockwise
    // on the screen, whose y axis points down).
    static Matrix rotationX(double degrees);
    static Matrix rotationY(double degrees);
    static Matrix rotationZ(double degrees);

    Matrix operator*(const Matrix& right) const;
    std::array<double, 4> apply(const std::array<double, 4>& row) const;
    A_Matrix4 toHost() const;
};

}  // namespace sim
