#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "assets/ModelPart.h"

namespace qf {

// An imported static model, normalised into the unit cube centred at the origin. Immutable
// once published; always shared through std::shared_ptr.
struct Model {
    std::vector<ModelPart> parts;                       // in import order
    std::vector<std::filesystem::path> dependencies;    // every file read; the model first
    std::vector<std::string> warnings;                  // remarks that did not stop the import
};

}  // namespace qf
