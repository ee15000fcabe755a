#pragma once
#include <map>
#include <mutex>
#include <string>

#include "hostapi/types.h"

namespace sim {

// Host calls made to fail on purpose: a chosen function fails with a chosen code (and, for
// calls that return an error text, a chosen text) on its k-th call, or on every call.
class FaultPlan {
public:
    struct Failure {
        A_Err code = A_Err_NONE;
        std::string message;  // for calls that hand back an error text
        bool replaceReply = false;  // the call succeeds but answers `message` instead
        bool errorTextOnly = false;  // the call returns 0 yet hands back `message` as its error
    };

    // nthCall counts from 1; 0 fails every call from now on.
    void failCall(const std::string& function, int nthCall, A_Err code, std::string message = {});
    // The k-th call of a function that answers with text succeeds with this text instead.
    void replaceReply(const std::string& function, int nthCall, std::string reply);
    // The k-th call of a function that hands back an error text returns 0 with this text.
    void answerErrorText(const std::string& function, int nthCall, std::string text);
    void clear();

    // Counts one call of `function` and returns the failure planned for it (code 0: none).
    Failure onCall(const std::string& function);
    int callCount(const std::string& function) const;

private:
    struct Plan {
        int nthCall;
        Failure failure;
    };
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::multimap<std::string, Plan> plans_;
};

}  // namespace sim
