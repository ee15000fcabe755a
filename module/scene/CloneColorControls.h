#pragma once
// The settings of generators, modifiers and zones as read from their layers' "QF " controls.
// An absent control takes the setting's default; a value that is not a number reads as 0,
// an integer past the range of int saturates, and a count of layers is held to its limit.
#include "host/LayerControls.h"
#include "scene/CloneColorSettings.h"

namespace qf {

GeneratorSettings generatorSettingsFrom(const ControlMap& controls);
ModifierSettings modifierSettingsFrom(const ControlMap& controls);
ZoneSettings zoneSettingsFrom(const ControlMap& controls);

}  // namespace qf
