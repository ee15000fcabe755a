#pragma once
// One command in progress, as the host knows it: what the effect's reference in the command's
// in-data stands for. The callbacks and the suites that take an effect reference find it in
// the host's handle table, where it ends when the command returns.
#include <vector>

#include "hostapi/pf_command.h"
#include "simulator/effects/StoredParam.h"

namespace sim {

struct EffectPlugin;
class EffectInstance;

struct EffectCall {
    EffectPlugin* plugin;
    EffectInstance* instance;  // null for global and parameter set-up
    PF_Cmd cmd;
    std::vector<StoredParam>* params;
};

}  // namespace sim
