#pragma once
// The script's calls on the allocation-progress window. Each runs under progressMutex for
// its whole run, waits for the window thread at most 3000 ms (start) or 5000 ms (stop), and
// answers with a result code; the result record is written only on success.
#include "hostapi/external_object.h"

namespace qf {

constexpr long kProgressOk = 0;
constexpr long kProgressBadArguments = 20;
constexpr long kProgressWrongState = 32;  // no window for an update; one already running or
                                          // not started in time for a begin

// (current, total): opens the window; result true.
long beginProgress(const TaggedData* argv, long argc, TaggedData* result);
// (current, total): shows the new figures; result false once the user cancelled or a stop
// was asked for.
long updateProgress(const TaggedData* argv, long argc, TaggedData* result);
// (): closes the window; result false when its thread did not end within 5000 ms.
long endProgress(const TaggedData* argv, long argc, TaggedData* result);
// Closes the window when the library is unloaded.
void terminateProgress();

}  // namespace qf
