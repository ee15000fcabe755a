/*
 * Puts a message in the command's output for the host to show; a null output is ignored.
 */
#include "effects/EffectFailure.h"

#include "effects/FixedText.h"

namespace qf {

void setReturnMessage(PF_OutData* out_data, const char* message) {
    if (out_data == nullptr) return;
    copyFixedText(out_data->return_msg, sizeof out_data->return_msg, message);
    out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

}  // namespace qf
