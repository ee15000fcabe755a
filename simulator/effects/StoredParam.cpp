/*
 * Keeps owned copies of the texts a parameter definition points to, and rebuilds the pointers on
 * demand. storeParam copies popup choices, button labels and checkbox text into strings. view
 * returns a copy of the definition whose pointers target those strings, so they stay valid only
 * while the StoredParam lives unchanged.
 */
#include "simulator/effects/StoredParam.h"

#include <cstring>

namespace sim {

PF_ParamDef StoredParam::view() const {
    PF_ParamDef out = def;
    switch (def.param_type) {
        case PF_Param_POPUP: out.u.pd.namesptr = choices.c_str(); break;
        case PF_Param_BUTTON: out.u.button_d.namesptr = choices.c_str(); break;
        case PF_Param_CHECKBOX: out.u.bd.nameptr = checkboxText.c_str(); break;
        default: break;
    }
    return out;
}

StoredParam storeParam(const PF_ParamDef& def) {
    StoredParam stored;
    stored.def = def;
    // A null text pointer is stored as an empty string.
    auto text = [](const char* p) { return p != nullptr ? std::string(p) : std::string(); };
    switch (def.param_type) {
        case PF_Param_POPUP: stored.choices = text(def.u.pd.namesptr); break;
        case PF_Param_BUTTON: stored.choices = text(def.u.button_d.namesptr); break;
        case PF_Param_CHECKBOX: stored.checkboxText = text(def.u.bd.nameptr); break;
        default: break;
    }
    return stored;
}

std::string paramName(const PF_ParamDef& def) {
    // strnlen stops one byte short of the array's end, so a name that fills the array without a
    // NUL is cut to sizeof name minus 1 characters.
    return std::string(def.name, strnlen(def.name, sizeof def.name - 1));
}

}  // namespace sim
