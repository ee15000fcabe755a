// The Dynamic Stream suite: the stream an effect's parameter lies in.
#include "hostapi/dynamic_stream_suite.h"
#include "simulator/core/HostCall.h"
#include "simulator/core/HostState.h"
#include "simulator/effects/EffectHost.h"
#include "simulator/suites/Answer.h"
#include "simulator/suites/StreamRecords.h"

namespace sim {

namespace {

// Hands out a new stream for the effect that holds a parameter stream. It keeps the same project,
// layer and effect and ends with -1. Streams not on an effect, or with a negative parameter index,
// are refused.
A_Err getNewParentStreamRef(AEGP_PluginID, AEGP_StreamRefH handle, AEGP_StreamRefH* parent) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    answer.out(parent);
    // One check covers both a bad handle and the out-pointer given to the answer.
    if (answer.failed()) return answer.error();
    if (stream->effect == nullptr || stream->param < 0) {
        return answer.refuse(kHostErrorGeneric, "a stream whose parent the host doesn't hand out");
    }
    *parent = newStream({stream->project, stream->layer, 0, stream->effect, -1});
    return A_Err_NONE;
}

A_Err getDynamicStreamFlags(AEGP_StreamRefH handle, AEGP_DynStreamFlags* flags) {
    // EffectHost::streamFlags gives 0 for any stream no effect instance owns, so such a stream
    // reads as having no flags.
    return answerAboutStream(handle, flags, [](const StreamRecord& stream, Answer&) {
        return currentHost().effects.streamFlags(stream);
    });
}

A_Err setDynamicStreamFlag(AEGP_StreamRefH handle, AEGP_DynStreamFlags flag, A_Boolean undoable,
                           A_Boolean set) {
    Answer answer;
    auto stream = streamOf(handle, answer);
    if (answer.failed()) return answer.error();
    // setStreamFlag returns false when no instance owns the stream's parameter, and that is turned
    // into a refusal.
    if (!currentHost().effects.setStreamFlag(*stream, flag, set != 0, undoable != 0)) {
        return answer.refuse(kHostErrorGeneric, "a stream whose flags only the host sets");
    }
    return A_Err_NONE;
}

// Parent lookup may be called from any thread, while getting and setting flags are wrapped for the
// UI thread only.
const AEGP_DynamicStreamSuite5 table{
    anyThread<"AEGP_GetNewParentStreamRef", getNewParentStreamRef>,
    uiThread<"AEGP_GetDynamicStreamFlags", getDynamicStreamFlags>,
    uiThread<"AEGP_SetDynamicStreamFlag", setDynamicStreamFlag>,
};

}  // namespace

// The table has static storage, so the pointer handed to the suite registry stays valid.
void installDynamicStreamSuite(HostState& host) { host.suites.add(&table); }

}  // namespace sim
