/*
 * Implements row-vector 4x4 arithmetic: products, point transforms with and without the
 * perspective divide, and an inverse computed in double precision by elimination on an augmented
 * table.
 */
#include "math/Matrix4.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace qf {

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            // Row r of a times column c of b, so p * (a * b) equals (p * a) * b and a applies
            // first.
            for (int k = 0; k < 4; ++k) sum += a[4 * r + k] * b[4 * k + c];
            product[4 * r + c] = sum;
        }
    }
    return product;
}

std::array<float, 4> transformPoint(const Matrix4& m, const std::array<float, 3>& point) {
    std::array<float, 4> result{};
    for (int c = 0; c < 4; ++c) {
        // Column c of (x, y, z, 1) times m: rows 0 to 2 are weighted by the coordinates, and row 3
        // is added as is.
        result[c] = point[0] * m[c] + point[1] * m[4 + c] + point[2] * m[8 + c] + m[12 + c];
    }
    return result;
}

std::array<float, 3> projectPoint(const Matrix4& m, const std::array<float, 3>& point) {
    const std::array<float, 4> p = transformPoint(m, point);
    const float w = std::fabs(p[3]) <= 1e-8f ? 1.0f : p[3];
    return {p[0] / w, p[1] / w, p[2] / w};
}

Matrix4 invertTransform(const Matrix4& transform) {
    // Each row holds the matrix on the left and the identity on the right; once the left half
    // becomes the identity, the right half is the inverse.
    double table[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const double value = transform[4 * r + c];
            // NaN and infinity would come back as an inverse full of NaNs.
            if (!std::isfinite(value)) throw std::runtime_error("Non-invertible transform");
            table[r][c] = value;
            table[r][4 + c] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            // The largest magnitude in the column becomes the pivot, which keeps the divisions
            // stable.
            if (std::fabs(table[r][c]) > std::fabs(table[pivot][c])) pivot = r;
        }
        if (1e-12 > std::fabs(table[pivot][c])) throw std::runtime_error("Non-invertible transform");
        if (pivot != c) std::swap(table[pivot], table[c]);
        const double divisor = table[c][c];
        for (double& value : table[c]) value /= divisor;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double factor = table[r][c];
            // Rows above the pivot are cleared as well as rows below it, so no back-substitution
            // step is needed.
            for (int k = 0; k < 8; ++k) table[r][k] -= table[c][k] * factor;
        }
    }
    Matrix4 inverse;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) inverse[4 * r + c] = static_cast<float>(table[r][4 + c]);
    }
    return inverse;
}

}  // namespace qf
