#pragma once
#include <optional>
#include <stdexcept>

#include "effects/EffectFailure.h"
#include "host/SuiteHolder.h"
#include "hostapi/pf_in_out_data.h"

namespace qf {

// One host suite held for part of an effect command, acquired from the command's own basic
// suite and released on every way out. A suite the host can't give ends the command with 516
// and no message.
template <typename Suite>
class EffectSuite {
public:
    explicit EffectSuite(const PF_InData* in_data) {
        try {
            holder_.emplace(in_data != nullptr ? in_data->pica_basicP : nullptr);
        } catch (const std::runtime_error&) {
            throw EffectSuiteMissing{};
        }
    }

    const Suite* operator->() const noexcept { return holder_->get(); }
    const Suite* get() const noexcept { return holder_->get(); }

private:
    std::optional<SuiteHolder<Suite>> holder_;
};

}  // namespace qf
