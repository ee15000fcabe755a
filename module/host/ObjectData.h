#pragma once
// The companion script's per-layer record, kept as the cue-point parameter "Quillform" of one
// of the layer's markers: key=value items joined by semicolons, with %XX escapes, version
// "1" under key "v".
#include <map>
#include <string>

#include "hostapi/project_handles.h"

namespace qf {

using ObjectData = std::map<std::string, std::string>;

// The record of the first marker (in marker order) that carries one; empty when none does.
// Any thread. Throws AEError for a failing host call and std::runtime_error for a record of
// another version.
ObjectData readObjectData(AEGP_LayerH layer);

// Merges one record text into `record` (later pairs replace equal keys) and checks that the
// merged record is of version "1".
void mergeObjectDataText(const std::string& text, ObjectData& record);

// Decodes %XX escapes once; a malformed escape stays as it is.
std::string percentDecode(const std::string& text);

}  // namespace qf
