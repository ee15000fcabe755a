#include "scene/ZoneValue.h"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

constexpr float pi = 3.1415927f;

// Clamped to [0, 1], NaN to 0.
float unitClamp(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

float radialSweepValue(const ZoneSettings& zone, const Vec3& q) {
    const float angle = std::atan2(q[1], q[0]) * 180.0f / pi;
    // Wrapped into [0, 360) whatever the rotation, however many turns it holds; within a turn
    // (always, unrotated) fmod would give the difference itself, so it is taken only beyond.
    double fromStart = static_cast<double>(angle) - zone.rotation;
    if (!(std::fabs(fromStart) < 360)) fromStart = std::fmod(fromStart, 360.0);
    if (fromStart < 0) fromStart += 360;
    return static_cast<float>(fromStart / std::max(zone.sweep, 0.0001f));
}

float shapeValue(const ZoneSettings& zone, const Vec3& q) {
    switch (zone.shape) {
        case ZoneShape::linear:
            return q[0] + 0.5f;
        case ZoneShape::radialSweep:
            return radialSweepValue(zone, q);
        case ZoneShape::box:
            return 1 - 2 * std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])});
        case ZoneShape::spherical:
            break;
    }
    return 1 - 2 * length(q);
}

}  // namespace

float zoneValue(const ZoneSettings& zone, const Vec3& pointInZone) {
    Vec3 q;
    for (int axis = 0; axis < 3; ++axis) q[axis] = pointInZone[axis] / std::max(std::fabs(zone.size[axis]), 0.0001f);
    float v = unitClamp(shapeValue(zone, q));
    // A falloff of 100 leaves the value as it is; pow is the costliest step of a zone.
    const float exponent = std::max(zone.falloff / 100.0f, 0.0001f);
    if (exponent != 1.0f) v = std::pow(v, exponent);
    if (zone.smooth) v = v * v * (3 - 2 * v);
    if (zone.invert) v = 1 - v;
    return v * zone.strength / 100.0f;
}

void ZoneWeight::join(float value, ZoneBlend blend) {
    if (first_) {
        accumulated_ = value;
        first_ = false;
        return;
    }
    switch (blend) {
        case ZoneBlend::add:
            accumulated_ += value;
            return;
        case ZoneBlend::multiply:
            accumulated_ *= value;
            return;
        case ZoneBlend::maximum:
            break;
    }
    accumulated_ = std::max(accumulated_, value);
}

float ZoneWeight::weight() const { return unitClamp(accumulated_); }

}  // namespace qf
