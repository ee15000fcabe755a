#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostapi/types.h"

namespace sim {

// Host calls made to fail on purpose: a chosen function fails with a chosen code (and, for
// calls that return an error text, a chosen text) on its k-th call, or on every call; or the
// k-th host call of any function fails, so that a sweep can fail every call in turn without
// a list of names.
class FaultPlan {
public:
    struct Failure {
        A_Err code = A_Err_NONE;
        std::string message;  // for calls that hand back an error text
        bool replaceReply = false;  // the call succeeds but answers `message` instead
        bool errorTextOnly = false;  // the call returns 0 yet hands back `message` as its error
    };

    // nthCall counts from 1, from now on; 0 fails every call from now on.
    void failCall(const std::string& function, int nthCall, A_Err code, std::string message = {});
    // The k-th call of a function that answers with text succeeds with this text instead.
    void replaceReply(const std::string& function, int nthCall, std::string reply);
    // The k-th call of a function that hands back an error text returns 0 with this text.
    void answerErrorText(const std::string& function, int nthCall, std::string text);
    // The k-th host call from now on, whichever function it is (suite acquisitions count).
    void failHostCall(int nthCall, A_Err code);
    void clear();

    // Counts one call of `function` and returns the failure planned for it (code 0: none).
    Failure onCall(const std::string& function);
    int callCount(const std::string& function) const;
    int hostCallCount() const;

private:
    struct Plan {
        int nthCall;
        Failure failure;
    };
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::multimap<std::string, Plan> plans_;
    int hostCalls_ = 0;
    std::vector<Plan> hostCallPlans_;
};

}  // namespace sim
