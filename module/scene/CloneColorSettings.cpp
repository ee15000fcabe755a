/*
 * Turns popup control floats into layout, modifier-kind, zone-shape and zone-blend choices,
 * sending values outside each popup's range to a fallback.
 */
#include "scene/CloneColorSettings.h"

#include "scene/ControlConversions.h"

namespace qf {

namespace {

// The popup's choice when its truncated value is one of first to last, else `other`.
template <class Choice>
Choice popupChoice(float value, Choice first, Choice last, Choice other) {
    const int choice = integerControl(value);
    // The range is checked against the underlying ints of first and last, so every value between
    // them must be an enumerator.
    if (choice < static_cast<int>(first) || choice > static_cast<int>(last)) return other;
    return static_cast<Choice>(choice);
}

}  // namespace

CloneLayout cloneLayoutFromControl(float value) {
    // Example: 2.7 truncates to 2 and gives radial, while 6 or -1 gives none, not the linear
    // default.
    return popupChoice(value, CloneLayout::linear, CloneLayout::basePositions, CloneLayout::none);
}

ModifierKind modifierKindFromControl(float value) {
    return popupChoice(value, ModifierKind::transform, ModifierKind::sequence, ModifierKind::transform);
}

ZoneShape zoneShapeFromControl(float value) {
    return popupChoice(value, ZoneShape::linear, ZoneShape::spherical, ZoneShape::spherical);
}

ZoneBlend zoneBlendFromControl(float value) {
    return popupChoice(value, ZoneBlend::add, ZoneBlend::maximum, ZoneBlend::maximum);
}

}  // namespace qf
