// The module as an external-object library of the host's script engine: the library
// protocol and the three progress-window functions the companion script calls.
#include <cstdlib>

#include "extobject/ProgressCalls.h"
#include "hostapi/external_object.h"

namespace {

char kFunctionList[] = "progressBegin_ff,progressUpdate_ff,progressEnd";

// Nothing may leave an export: a failure the calls did not foresee reads as "not now".
template <typename Call>
long guarded(Call call) {
    try {
        return call();
    } catch (...) {
        return qf::kProgressWrongState;
    }
}

}  // namespace

extern "C" {

__declspec(dllexport) long ESGetVersion() { return 1; }

__declspec(dllexport) char* ESInitialize(TaggedData*, long) { return kFunctionList; }

__declspec(dllexport) void ESFreeMem(void* block) { std::free(block); }

__declspec(dllexport) void ESTerminate() {
    guarded([] {
        qf::terminateProgress();
        return qf::kProgressOk;
    });
}

__declspec(dllexport) long progressBegin(TaggedData* argv, long argc, TaggedData* result) {
    return guarded([&] { return qf::beginProgress(argv, argc, result); });
}

__declspec(dllexport) long progressUpdate(TaggedData* argv, long argc, TaggedData* result) {
    return guarded([&] { return qf::updateProgress(argv, argc, result); });
}

__declspec(dllexport) long progressEnd(TaggedData* argv, long argc, TaggedData* result) {
    return guarded([&] { return qf::endProgress(argv, argc, result); });
}

}  // extern "C"
