#pragma once
#include "math/Vec3.h"
#include "scene/CloneColorSettings.h"

namespace qf {

// How strongly a zone holds a point given in the zone layer's own space: the shape's value
// across the zone's size, clamped to [0, 1], shaped by falloff, smoothing and inversion, then
// scaled by the zone's strength (so it may leave [0, 1]). A value that is not a number counts
// as 0 before the shaping.
float zoneValue(const ZoneSettings& zone, const Vec3& pointInZone);

// The combined value of a modifier's zones, built up zone by zone in their order.
class ZoneWeight {
public:
    // The first zone sets the value; each later one joins it by its own blend, so the first
    // zone's blend is never used.
    void join(float value, ZoneBlend blend);

    // The modifier's weight in [0, 1]: 1 when no zone joined.
    float weight() const;

private:
    float accumulated_ = 1;
    bool first_ = true;
};

}  // namespace qf
