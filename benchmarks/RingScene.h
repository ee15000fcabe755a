#pragma once
// Big scenes for the benchmarks: the demo's ring of clones grown to any number of clones, laid
// on a grid where the ring stood, each clone's carrier with all of the demo's sources (the
// artwork, the OBJ model and the built-in meshes).
#include <string>

#include <nlohmann/json.hpp>

namespace qfbench {

// The scene `ring` (the demo's scene file, read) with its clones replaced by `clones` clones
// on a square grid as wide as the ring, scaled down to their spacing, the generator's layout
// controls set to match. Its saved project and its footage are named inside `assetFolder`
// (where the demo's files lie, as the new scene should name it: absolute, or relative to the
// folder the scene will be written to). Throws std::invalid_argument when `ring` has no clone.
nlohmann::ordered_json ringGrownTo(const nlohmann::ordered_json& ring, int clones, const std::string& assetFolder);

}  // namespace qfbench
