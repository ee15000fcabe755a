#pragma once
#include <string>

namespace qf {

// Appends "<tick> <message>" to "host.log" in the QA folder; does nothing outside QA mode.
// Any thread; never throws for I/O reasons.
void hostLog(const std::string& message);

}  // namespace qf
