#pragma once
#include <array>

namespace qf {

// A 4x4 transform applied to row vectors: (x, y, z, 1) * m, element (row r, column c) at
// index 4r + c, translation in elements 12 to 14. A * B applies A first.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    bool operator==(const Matrix4&) const = default;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// (x, y, z, 1) * m, the full homogeneous result.
std::array<float, 4> transformPoint(const Matrix4& m, const std::array<float, 3>& point);

// (x, y, z, 1) * m divided by its w; a w within 1e-8 of zero counts as 1.
std::array<float, 3> projectPoint(const Matrix4& m, const std::array<float, 3>& point);

// The inverse, by Gauss-Jordan elimination with partial pivoting in double precision.
// Throws std::runtime_error "Non-invertible transform" for a pivot below 1e-12, and for a
// matrix holding NaN or infinity.
Matrix4 invertTransform(const Matrix4& transform);

}  // namespace qf
