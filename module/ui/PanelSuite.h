#pragma once
#include <stdexcept>

#include "host/SuiteHolder.h"
#include "ui/PanelRegistration.h"

namespace qf {

// One host suite acquired through panelBasicSuite for the caller's scope; a missing suite
// throws the panel's own message.
template <typename Suite>
SuiteHolder<Suite> panelSuite() {
    try {
        return SuiteHolder<Suite>(panelBasicSuite);
    } catch (const std::runtime_error&) {
        throw std::runtime_error("Kivo Drift panel: missing AE suite");
    }
}

}  // namespace qf
