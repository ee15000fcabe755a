#pragma once
#include <string>

#include "hostapi/pf_param_def.h"

namespace sim {

// A parameter as the host keeps it: the definition the effect gave, with copies of the texts
// it pointed to, and later the instance's current value in the same definition.
struct StoredParam {
    PF_ParamDef def{};         // its text pointers are not kept; view() sets them
    std::string choices;       // a popup's items or a button's label
    std::string checkboxText;

    // The definition as the effect is handed it, pointing at the texts above.
    PF_ParamDef view() const;
};

// Copies a definition and the texts it points to.
StoredParam storeParam(const PF_ParamDef& def);

// The stored name: the characters before the terminating NUL, at most 31 of them.
std::string paramName(const PF_ParamDef& def);

}  // namespace sim
