#pragma once

namespace qf {

// How the renderer turns the first value of a "QF " expression control into a setting. An
// expression may give any float; none of these lets NaN or infinity through.

// The value, with NaN read as 0 and an infinity as the largest finite float of its sign.
float numberControl(float value);

// Truncated toward zero and saturated to the range of int; NaN reads as 0.
int integerControl(float value);

// An integer control held to [0, limit], such as the number of layers a list names.
int limitedCountControl(float value, int limit);

// A switch: on above 0.5.
bool switchControl(float value);

// "QF Enabled": off only below 0.5 (so NaN, read as 0, is off).
bool enabledControl(float value);

}  // namespace qf
