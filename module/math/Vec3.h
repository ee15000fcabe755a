#pragma once
#include <array>
#include <cmath>

namespace qf {

// Small float 3-vector arithmetic for camera, light and bounds work.
using Vec3 = std::array<float, 3>;

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 operator*(const Vec3& v, float s) { return {v[0] * s, v[1] * s, v[2] * s}; }
inline float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline float length(const Vec3& v) { return std::sqrt(dot(v, v)); }

// The unit vector along v, or `fallback` when v is too short to have a direction.
inline Vec3 normalizeOr(const Vec3& v, const Vec3& fallback) {
    const float l = length(v);
    return l > 1e-8f ? v * (1.0f / l) : fallback;
}

}  // namespace qf
