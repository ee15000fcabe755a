#pragma once
// The companion script's per-layer record, kept as the cue-point parameter "Quillform" of one
// of the layer's markers: key=value items joined by semicolons, with %XX escapes, version
// "1" under key "v".
#include <map>
#include <string>
#include <string_view>

#include "hostapi/project_handles.h"

namespace qf {

using ObjectData = std::map<std::string, std::string>;

// The record of the first marker (in marker order) that carries one; empty when none does.
// Any thread. Throws AEError for a failing host call and std::runtime_error for a record of
// another version.
ObjectData readObjectData(AEGP_LayerH layer);

// The value of a key, or the empty string when the record has none.
const std::string& recordValue(const ObjectData& record, const char* key);

// Merges one record text into `record` (later pairs replace equal keys) and checks that the
// merged record is of version "1".
void mergeObjectDataText(std::string_view text, ObjectData& record);

// Decodes %XX escapes once; a malformed escape stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace qf
