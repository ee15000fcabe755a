#pragma once
// The three effects' host parameters as users' projects know them, written out by hand, one
// line per parameter in host order (in the form of HostParamText.h), from parameter 1.
#include <string>
#include <vector>

namespace qftest {

extern const std::vector<std::string> kControllerParams;
extern const std::vector<std::string> kModifierParams;
extern const std::vector<std::string> kZoneParams;

}  // namespace qftest
