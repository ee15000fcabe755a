#pragma once
#include "effects/ParamDescriptor.h"
#include "hostapi/pf_param_def.h"

namespace qf {

// The host parameter definition of one record, as parameter set-up hands it to the host. The
// texts it points to are the record's own, which live as long as the process.
PF_ParamDef hostParamDef(const ParamDescriptor& descriptor);

}  // namespace qf
