#pragma once
// Scene files: a project described in JSON, written by hand or by a test. The README shows
// an example; every key is optional except the items' names.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "simulator/project/Project.h"

namespace sim {

// The deepest nesting of arrays and objects a scene file may have.
constexpr int kMaxSceneNesting = 64;

// Throws std::runtime_error naming what is wrong.
Project readScene(const nlohmann::ordered_json& scene);
Project readSceneText(const std::string& text);
// A "project" path without a drive or root names a project saved beside the scene file.
Project readSceneFile(const std::filesystem::path& file);

// Gives the layers without an id the next free ids of their composition, in order.
void assignLayerIds(Composition& comp);

}  // namespace sim
