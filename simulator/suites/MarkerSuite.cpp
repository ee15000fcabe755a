// The Marker suite: a marker's cue-point parameters.
#include "hostapi/marker_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"
#include "simulator/suites/Utf16.h"

namespace sim {

namespace {

// Looks up a Marker-kind handle, with any failure recorded in answer.
std::shared_ptr<MarkerRecord> markerOf(AEGP_MarkerValP handle, Answer& answer) {
    return answer.handle<MarkerRecord>(handle, HandleKind::Marker);
}

// answerFrom takes the lookup and the reader separately. The count is the number of the marker's
// cue-point key/value pairs.
A_Err countCuePointParams(AEGP_MarkerValP handle, A_long* count) {
    return answerFrom(count, [&](Answer& answer) { return markerOf(handle, answer); },
                      [](const MarkerRecord& marker, Answer&) {
                          return static_cast<A_long>(marker.marker->cuePointParams.size());
                      });
}

// Returns one cue-point parameter as two new UTF-16 memory handles, key and value.
A_Err getIndCuePointParam(AEGP_MarkerValP handle, A_long index, AEGP_MemHandle* key,
                          AEGP_MemHandle* value) {
    Answer answer;
    auto marker = markerOf(handle, answer);
    answer.out(key);
    answer.out(value);
    if (answer.failed()) return answer.error();
    const auto& params = marker->marker->cuePointParams;
    // Valid indices run from 0 to size - 1. Each entry is a pair whose first member is the key and
    // whose second is the value.
    if (index < 0 || index >= static_cast<A_long>(params.size())) {
        return answer.refuse(kHostErrorBadArgument, "cue-point parameter index " + std::to_string(index));
    }
    *key = currentHost().memory.allocateUtf16("cue-point key", utf16Of(params[index].first));
    *value = currentHost().memory.allocateUtf16("cue-point value", utf16Of(params[index].second));
    return A_Err_NONE;
}

// Both entries may be called from any thread.
const AEGP_MarkerSuite3 table{
    anyThread<"AEGP_CountCuePointParams", countCuePointParams>,
    anyThread<"AEGP_GetIndCuePointParam", getIndCuePointParam>,
};

}  // namespace

void installMarkerSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
