/*
 * Builds row-vector 4x4 transforms in double precision. Translation, scaling and the three
 * rotations each start from the identity and overwrite whole rows. operator* composes two
 * matrices, apply maps a row vector through one, and toHost copies the entries into the host's
 * A_Matrix4.
 */
#include "simulator/project/Matrix.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
}  // namespace

Matrix Matrix::identity() {
    Matrix out;
    for (int i = 0; i < 4; ++i) out.m[i][i] = 1;
    return out;
}

Matrix Matrix::translation(double x, double y, double z) {
    Matrix out = identity();
    // Translation sits in the last row because a point is a row vector with w = 1: (px, py, pz, 1)
    // times this matrix adds x, y and z to it.
    out.m[3] = {x, y, z, 1};
    return out;
}

Matrix Matrix::scaling(double x, double y, double z) {
    Matrix out = identity();
    out.m[0][0] = x;
    out.m[1][1] = y;
    out.m[2][2] = z;
    return out;
}

Matrix Matrix::rotationX(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Matrix out = identity();
    // Example: at 90 degrees, c = 0 and s = 1, so (0, 1, 0, 1) maps to row 1, giving (0, 0, 1, 0):
    // y turns toward z.
    out.m[1] = {0, c, s, 0};
    out.m[2] = {0, -s, c, 0};
    return out;
}

Matrix Matrix::rotationY(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Matrix out = identity();
    out.m[0] = {c, 0, -s, 0};
    out.m[2] = {s, 0, c, 0};
    return out;
}

Matrix Matrix::rotationZ(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Matrix out = identity();
    out.m[0] = {c, s, 0, 0};
    out.m[1] = {-s, c, 0, 0};
    return out;
}

Matrix Matrix::operator*(const Matrix& right) const {
    Matrix out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            // Row i of the product is row i of this matrix times right, so p x (a x b) applies a
            // first and then b.
            for (int k = 0; k < 4; ++k) sum += m[i][k] * right.m[k][j];
            out.m[i][j] = sum;
        }
    }
    return out;
}

std::array<double, 4> Matrix::apply(const std::array<double, 4>& row) const {
    std::array<double, 4> out{};
    for (int j = 0; j < 4; ++j) {
        // All four components are returned as they are; nothing is divided by the fourth.
        for (int k = 0; k < 4; ++k) out[j] += row[k] * m[k][j];
    }
    return out;
}

A_Matrix4 Matrix::toHost() const {
    A_Matrix4 out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.mat[i][j] = m[i][j];
    }
    return out;
}

}  // namespace sim
