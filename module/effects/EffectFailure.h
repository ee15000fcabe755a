#pragma once
// How effect code fails: a host call's error code is thrown as the plain integer, a suite the
// host can't give as EffectSuiteMissing, anything else as a standard exception. effectMain
// turns each into the command's result.
#include <exception>

#include "hostapi/pf_command.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

struct EffectSuiteMissing {};

inline void throwIfHostError(A_Err err) {
    if (err != A_Err_NONE) throw err;
}

// Stores `message` as the command's message to the user, cut to the host's 255 bytes.
void setReturnMessage(PF_OutData* out_data, const char* message);

// Runs one command: a thrown host error code is the result, a missing suite gives 516, a
// standard exception 516 with its message shown to the user, anything else 512.
template <typename Command>
PF_Err runEffectCommand(PF_OutData* out_data, Command&& command) noexcept {
    try {
        return command();
    } catch (A_Err code) {
        return code;
    } catch (const EffectSuiteMissing&) {
        return PF_Err_BAD_CALLBACK_PARAM;
    } catch (const std::exception& e) {
        try {
            setReturnMessage(out_data, e.what());
        } catch (...) {
        }
        return PF_Err_BAD_CALLBACK_PARAM;
    } catch (...) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
}

}  // namespace qf
