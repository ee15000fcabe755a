/*
 * Shows messages in the host's info box through the utility suite, acquired for each call; the
 * quiet variant skips them when a QA folder is set and swallows any failure.
 */
#include "host/UserMessages.h"

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/utility_suite.h"

namespace qf {

void showToUser(const std::string& message) {
    SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
    throwIfAeError(utility->AEGP_ReportInfo(pluginId, message.c_str()));
}

void showUnlessQa(const std::string& message) {
    if (!qaFolder.empty()) return;
    try {
        showToUser(message);
    } catch (...) {
    }
}

}  // namespace qf
