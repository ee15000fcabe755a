#include "scene/CloneColorSettings.h"

#include "scene/ControlConversions.h"

namespace qf {

CloneLayout cloneLayoutFromControl(float value) {
    const int layout = integerControl(value);
    if (layout < 1 || layout > 5) return CloneLayout::none;
    return static_cast<CloneLayout>(layout);
}

ModifierKind modifierKindFromControl(float value) {
    const int kind = integerControl(value);
    if (kind == 2) return ModifierKind::variation;
    if (kind == 3) return ModifierKind::sequence;
    return ModifierKind::transform;
}

ZoneShape zoneShapeFromControl(float value) {
    const int shape = integerControl(value);
    if (shape < 1 || shape > 3) return ZoneShape::spherical;
    return static_cast<ZoneShape>(shape);
}

ZoneBlend zoneBlendFromControl(float value) {
    const int blend = integerControl(value);
    if (blend == 1) return ZoneBlend::add;
    if (blend == 2) return ZoneBlend::multiply;
    return ZoneBlend::maximum;
}

}  // namespace qf
