/*
 * Converts host matrices to the module's float Matrix4, keeping the host's row layout.
 */
#include "host/HostMatrix.h"

namespace qf {

Matrix4 matrixFromHost(const A_Matrix4& matrix) {
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out[4 * r + c] = static_cast<float>(matrix.mat[r][c]);
    }
    return out;
}

Matrix4 matrixFromHost(const A_Matrix3& matrix) {
    const auto& a = matrix.mat;
    Matrix4 out;
    // Rows 0, 1 and 2 of the 3 x 3 go to rows 0, 1 and 3, and its third column goes to column 3,
    // so a 2D translation lands in the last row and z gets an identity row.
    out.m = {static_cast<float>(a[0][0]), static_cast<float>(a[0][1]), 0, static_cast<float>(a[0][2]),
             static_cast<float>(a[1][0]), static_cast<float>(a[1][1]), 0, static_cast<float>(a[1][2]),
             0, 0, 1, 0,
             static_cast<float>(a[2][0]), static_cast<float>(a[2][1]), 0, static_cast<float>(a[2][2])};
    return out;
}

}  // namespace qf
