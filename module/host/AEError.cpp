#include "host/AEError.h"

#include <string>

namespace qf {

// Keeps the host's numeric code and also writes it into the message text.
AEError::AEError(A_Err code)
    : std::runtime_error("After Effects error " + std::to_string(code)), code_(code) {}

}  // namespace qf
