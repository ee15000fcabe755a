#pragma once
#include <optional>

#include "math/Matrix4.h"
#include "math/Vec3.h"
#include "scene/CloneColorSettings.h"

namespace qf {

// For the base-positions layout when the clone shows a chosen source: the source's anchor
// point in world space, relative to the clone's own anchor point.
struct SourceAnchor {
    Vec3 sourceAnchor{0, 0, 0};  // in the source layer's own space, at the source's time
    Matrix4 sourceToWorld;       // the source's layer-to-world matrix at that time
    Vec3 cloneAnchor{0, 0, 0};   // the clone layer's anchor point
};

// What a clone's record and chosen source say about where the layout puts it.
struct ClonePlacement {
    int slot = 0;                              // never negative
    Vec3 base{0, 0, 0};                        // the record's "base"
    std::optional<SourceAnchor> chosenSource;  // replaces `base` when present
};

// How many clones the layout holds: the smaller of count and capacity, rounded down, not
// negative, and for a grid no more than its cells.
int layoutCount(const GeneratorSettings& generator);

// The clone's position in the generator's own space.
Vec3 layoutPosition(const GeneratorSettings& generator, const ClonePlacement& clone);

}  // namespace qf
