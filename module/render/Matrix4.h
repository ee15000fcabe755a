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

// The inverse, by Gauss-Jordan elimination with partial pivoting in double precision.
// Throws std::runtime_error "Non-invertible transform" for a pivot below 1e-12, and for a
// matrix holding NaN or infinity.
Matrix4 invertTransform(const Matrix4& transform);

}  // namespace qf
