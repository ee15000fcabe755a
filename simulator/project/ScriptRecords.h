#pragma once
// The companion script's per-layer record as it stores it in a marker's cue-point
// parameter "Quillform": key=value items joined by semicolons, with %XX escapes.
#include <string>
#include <utility>
#include <vector>

namespace sim {

using RecordFields = std::vector<std::pair<std::string, std::string>>;

// The record text of the fields in their order; "%", ";", "=" and control bytes escaped.
std::string encodeRecord(const RecordFields& fields);

}  // namespace sim
