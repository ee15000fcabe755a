#pragma once
// The renderer's render entry: draws one composition frame into the host's destination
// buffer. Render threads; several frames may render at once.
#include "hostapi/artisan.h"

namespace qf {

// Returns 0, the host's code of a failed host call (a cancel among them), or 1 for any other
// failure, which is logged and, outside QA mode, shown to the user.
A_Err render(const PR_InData* inData, PR_GlobalContextH global, PR_InstanceContextH instance,
             PR_RenderContextH renderContext, PR_GlobalDataH globalData, PR_InstanceDataH instanceData,
             PR_RenderDataH renderData);

}  // namespace qf
