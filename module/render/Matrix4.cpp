/*
 * Inverts a 4x4 transform by reducing the augmented table [m | I] until its left half is the
 * identity. At that point the right half holds the inverse, which is converted back to float.
 */
#include "render/Matrix4.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace qf {

Matrix4 invertTransform(const Matrix4& transform) {
    // Each row holds the four source values, then the matching identity row. All arithmetic stays
    // in double until the final conversion.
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
            // Partial pivoting: of the rows at or below c, the one with the largest magnitude in
            // column c becomes the pivot, which limits rounding growth.
            if (std::fabs(table[r][c]) > std::fabs(table[pivot][c])) pivot = r;
        }
        // Even the largest candidate is near zero here, so the columns are nearly dependent and no
        // usable inverse exists.
        if (1e-12 > std::fabs(table[pivot][c])) throw std::runtime_error("Non-invertible transform");
        if (pivot != c) std::swap(table[pivot], table[c]);
        const double divisor = table[c][c];
        // Scales the pivot row so its pivot becomes 1. The loop below then clears column c from
        // every other row, above and below.
        for (double& value : table[c]) value /= divisor;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double factor = table[r][c];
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
