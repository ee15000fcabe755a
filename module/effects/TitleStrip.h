#pragma once
// The title strip at the top of each effect's controls, drawn through the host's drawing
// suites: the effect's icon, the title of its current variant and a status line. User-interface
// thread, inside the draw event of the strip's control area.
#include "effects/EffectKind.h"
#include "hostapi/pf_extras.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

// Marks the event handled when the whole strip is drawn.
void drawTitleStrip(EffectKind kind, const PF_InData* in_data, PF_ParamDef* params[],
                    PF_EventExtra& event);

}  // namespace qf
