// The Dynamic Stream suite: the stream an effect's parameter lies in.
#include "hostapi/dynamic_stream_suite.h"
#include "simulator/HostCall.h"
#include "simulator/HostState.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

// Hands out a new stream handle for the effect that owns a parameter stream.
A_Err getNewParentStreamRef(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_StreamRefH* parent) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(parent);
    if (answer.failed()) return answer.error();
    // Only effect parameter streams have a parent. Layer streams (no effect) and whole-effect
    // streams (param < 0) are refused. The parent record keeps the project, layer and effect and
    // sets param to -1, which is the whole-effect form.
    if (stream->effect == nullptr || stream->param < 0) {
        return answer.refuse(kHostErrorGeneric, "a stream whose parent the host doesn't hand out");
    }
    *parent = newStream({stream->project, stream->layer, 0, stream->effect, -1});
    return A_Err_NONE;
}

const AEGP_DynamicStreamSuite5 table{
    anyThread<"AEGP_GetNewParentStreamRef", getNewParentStreamRef>,
};

}  // namespace

void installDynamicStreamSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
