#pragma once
#include "effects/EffectFailure.h"

namespace qf {

// A host object the effect code must dispose of (an effect reference, a stream, a memory
// handle). dispose() gives it back and fails the command when the host refuses; a handle
// still held when a failure leaves the scope is given back without looking at the result.
template <typename Handle>
class OwnedHostHandle {
public:
    using Dispose = A_Err (*)(Handle);

    OwnedHostHandle(Handle handle, Dispose dispose) : handle_(handle), dispose_(dispose) {}
    ~OwnedHostHandle() {
        if (handle_ != nullptr) dispose_(handle_);
    }
    OwnedHostHandle(const OwnedHostHandle&) = delete;
    OwnedHostHandle& operator=(const OwnedHostHandle&) = delete;

    Handle get() const noexcept { return handle_; }

    void dispose() {
        Handle handle = handle_;
        handle_ = nullptr;
        if (handle != nullptr) throwIfHostError(dispose_(handle));
    }

private:
    Handle handle_;
    Dispose dispose_;
};

}  // namespace qf
