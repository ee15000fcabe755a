/*
 * Builds the row-vector view and perspective matrices the shader multiplies on the right of
 * positions.
 */
#include "render/ViewMatrices.h"

#include <cmath>

namespace qf {

Matrix4 lookAt(const Vec3& eye, const Vec3& forward, const Vec3& up) {
    constexpr Vec3 back{0, 0, -1};
    const Vec3 f = normalizeOr(forward, back);
    Vec3 upward = up;
    // Straight along the up vector the cross product below has no direction.
    if (std::fabs(dot(f, normalizeOr(up, back))) > 0.99f) upward = {0, 0, 1};
    const Vec3 r = normalizeOr(cross(upward, f), back);
    const Vec3 u = cross(f, r);
    Matrix4 view;
    for (int axis = 0; axis < 3; ++axis) {
        // The axes go into columns because points multiply from the left, so p·view gives (p·r,
        // p·u, p·f) plus the translation row.
        view[4 * axis] = r[axis];
        view[4 * axis + 1] = u[axis];
        view[4 * axis + 2] = f[axis];
        view[4 * axis + 3] = 0;
    }
    view[12] = -dot(r, eye);
    view[13] = -dot(u, eye);
    view[14] = -dot(f, eye);
    view[15] = 1;
    return view;
}

Matrix4 perspective(float sx, float sy, float nearZ, float farZ) {
    Matrix4 p;
    p[0] = sx;
    p[5] = sy;
    // For example, with near 1 and far 101, A is 1.01 and B is -1.01, so depth 1 maps to 0 and
    // depth 101 maps to 101/101 = 1.
    p[10] = farZ / (farZ - nearZ);
    p[11] = 1;
    p[14] = -nearZ * farZ / (farZ - nearZ);
    p[15] = 0;
    return p;
}

}  // namespace qf
