#pragma once
// The companion script's per-layer record, kept as the cue-point parameter "Quillform" of one
// of the layer's markers: key=value items joined by semicolons, with %XX escapes, version
// "1" under key "v".
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "host/SuiteHolder.h"
#include "hostapi/keyframe_suite.h"
#include "hostapi/marker_suite.h"
#include "hostapi/project_handles.h"
#include "hostapi/stream_suite.h"

namespace qf {

// A std::map whose nodes come from a memory resource: a frame that reads the records of
// thousands of layers keeps them in memory of its own instead of an allocation each. A copy
// takes the default resource, so only a move can carry the frame's memory along. Keys are
// looked up as they are given, without a string made for each look-up.
using ObjectData = std::pmr::map<std::string, std::string, std::less<>>;

// The record of the first marker (in marker order) that carries one; empty when none does.
// Any thread. Throws AEError for a failing host call and std::runtime_error for a record of
// another version.
ObjectData readObjectData(AEGP_LayerH layer);

// Reads records with the suites it acquires once, for its life (a frame's index holds one).
// Throws std::runtime_error when a suite is missing.
class ObjectDataReader {
public:
    ObjectDataReader();

    // The layer's record, parsed once for each exact text it is read from and shared from
    // then on, across frames: the host is asked for the text every time, and a changed text
    // is parsed afresh. Throws as readObjectData does.
    std::shared_ptr<const ObjectData> read(AEGP_LayerH layer) const;

private:
    // The record texts of the first marker (in marker order) that carries any, in order.
    std::vector<std::string> recordTexts(AEGP_LayerH layer) const;

    SuiteHolder<AEGP_StreamSuite11> streams_;
    SuiteHolder<AEGP_KeyframeSuite5> keyframes_;
    SuiteHolder<AEGP_MarkerSuite3> markers_;
};

// The value of a key, or the empty string when the record has none.
const std::string& recordValue(const ObjectData& record, std::string_view key);

// Decodes %XX escapes once; a malformed escape stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace qf
