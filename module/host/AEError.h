#pragma once
#include <stdexcept>

#include "hostapi/types.h"

namespace qf {

// A host call that returned a nonzero error code.
class AEError : public std::runtime_error {
public:
    explicit AEError(A_Err code);
    A_Err code() const noexcept { return code_; }

private:
    A_Err code_;
};

inline void throwIfAeError(A_Err err) {
    if (err != A_Err_NONE) throw AEError(err);
}

}  // namespace qf
