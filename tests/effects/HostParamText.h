#pragma once
// A host parameter as one line of text, so that whole parameter lists compare at a glance:
//   <id> "<name>" <type and value fields> <ui flags> <flags>
// e.g. `8 "Count" slider 10 [0,5000] 0..100 p0 supervise`.
#include <string>
#include <vector>

#include "simulator/effects/StoredParam.h"

namespace qftest {

std::string describeHostParam(const sim::StoredParam& param);

// Parameters 1 and on (0 is the host's input layer).
std::vector<std::string> describeHostParams(const std::vector<sim::StoredParam>& params);

}  // namespace qftest
