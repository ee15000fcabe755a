#pragma once
#include <stdexcept>
#include <string>

#include "hostapi/basic_suite.h"

namespace qf {

// Holds one host suite for the life of a scope: acquired on construction, released on
// destruction, in reverse order with other holders of the scope.
template <typename Suite>
class SuiteHolder {
public:
    SuiteHolder(const char* name, int32_t version, SPBasicSuite* basic)
        : name_(name), version_(version), basic_(basic) {
        const void* table = nullptr;
        // A null basic suite is a host that handed us nothing: the suite is missing.
        if (basic_ == nullptr || basic_->AcquireSuite(name_, version_, &table) != 0 ||
            table == nullptr) {
            throw std::runtime_error(std::string("Missing AE suite: ") + name_);
        }
        suite_ = static_cast<const Suite*>(table);
    }

    explicit SuiteHolder(SPBasicSuite* basic)
        : SuiteHolder(SuiteTraits<Suite>::name, SuiteTraits<Suite>::version, basic) {}

    ~SuiteHolder() {
        if (suite_ != nullptr) basic_->ReleaseSuite(name_, version_);
    }

    SuiteHolder(const SuiteHolder&) = delete;
    SuiteHolder& operator=(const SuiteHolder&) = delete;

    const Suite* operator->() const noexcept { return suite_; }
    const Suite* get() const noexcept { return suite_; }

private:
    const char* name_;
    int32_t version_;
    const Suite* suite_ = nullptr;
    SPBasicSuite* basic_;
};

}  // namespace qf
