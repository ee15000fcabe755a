#pragma once
// Owners of what the host hands out for the caller to give back: a stream, a stream value,
// an effect reference. Each is given back when its scope ends, on every way out; a call
// that fails leaves nothing to give back. Destructors never throw.
#include <utility>

#include "host/AEError.h"
#include "hostapi/effect_suite.h"
#include "hostapi/stream_suite.h"

namespace qf {

template <typename Suite, typename Handle, A_Err (*Suite::*Dispose)(Handle)>
class ScopedHostHandle {
public:
    explicit ScopedHostHandle(const Suite* suite) : suite_(suite) {}
    ~ScopedHostHandle() {
        if (handle_ != nullptr) (suite_->*Dispose)(handle_);
    }
    ScopedHostHandle(const ScopedHostHandle&) = delete;
    ScopedHostHandle& operator=(const ScopedHostHandle&) = delete;

    // Runs the host call that makes the handle; a nonzero result throws AEError.
    template <typename Make>
    void make(Make call) {
        Handle made = nullptr;
        throwIfAeError(call(&made));
        handle_ = made;
    }
    Handle get() const { return handle_; }

private:
    const Suite* suite_;
    Handle handle_ = nullptr;
};

using ScopedStream =
    ScopedHostHandle<AEGP_StreamSuite11, AEGP_StreamRefH, &AEGP_StreamSuite11::AEGP_DisposeStream>;
using ScopedEffect =
    ScopedHostHandle<AEGP_EffectSuite5, AEGP_EffectRefH, &AEGP_EffectSuite5::AEGP_DisposeEffect>;

class ScopedStreamValue {
public:
    explicit ScopedStreamValue(const AEGP_StreamSuite11* suite) : suite_(suite) {}
    ~ScopedStreamValue() {
        if (held_) suite_->AEGP_DisposeStreamValue(&value_);
    }
    ScopedStreamValue(const ScopedStreamValue&) = delete;
    ScopedStreamValue& operator=(const ScopedStreamValue&) = delete;

    template <typename Make>
    void make(Make call) {
        throwIfAeError(call(&value_));
        held_ = true;
    }
    const AEGP_StreamVal2& value() const { return value_.val; }

private:
    const AEGP_StreamSuite11* suite_;
    AEGP_StreamValue2 value_{};
    bool held_ = false;
};

}  // namespace qf
