/*
 * Reads a raw control float as a number, integer, clamped count or switch; at exactly 0.5
 * switchControl is off but enabledControl is on.
 */
#include "scene/ControlConversions.h"

#include <algorithm>

#include "host/RecordNumbers.h"

namespace qf {

float numberControl(float value) { return saturatingFloat(value); }

int integerControl(float value) { return truncatedInt(value); }

int limitedCountControl(float value, int limit) { return std::clamp(integerControl(value), 0, limit); }

bool switchControl(float value) { return numberControl(value) > 0.5f; }

bool enabledControl(float value) { return !(numberControl(value) < 0.5f); }

}  // namespace qf
