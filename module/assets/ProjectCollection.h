#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qf {

// One asset of the project as the companion script lists it: its key, carried unchanged,
// and its file.
struct ProjectAsset {
    std::string key;
    std::filesystem::path path;
};

// Where an asset's main file landed, relative to the collection folder
// (Assets\asset-N\...).
struct CollectedAsset {
    std::string key;
    std::filesystem::path path;
};

// User-interface thread. Copies every file the assets need into `destination`, a folder that
// must not exist yet: asset N's files go to Assets\asset-N, below it in the same layout they
// have below their deepest common folder, and every copy is checked byte for byte. All
// checks run before anything is written; a failure while copying leaves what was copied
// and proven (a copy that differs from its original is removed).
// Returns one entry per asset, in order. Throws one user-facing sentence on failure.
std::vector<CollectedAsset> collectAssets(const std::vector<ProjectAsset>& assets,
                                          const std::filesystem::path& destination);

}  // namespace qf
