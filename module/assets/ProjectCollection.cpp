/*
 * Copies each project asset and the files it depends on into a new folder, one Assets/asset-N
 * folder per asset. collectAssets first plans every asset: it imports models for their dependency
 * lists, canonicalises each file, checks that it exists and widens a common root over it. Only
 * then does it create the destination and copy, so a missing file or a drive-letter reference
 * fails before anything is written. Each file keeps its path relative to its asset's root.
 */
#include "assets/ProjectCollection.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assets/CollectedFileCopy.h"
#include "assets/DrivePathScan.h"
#include "assets/ModelCache.h"
#include "assets/PathText.h"

namespace qf {

namespace fs = std::filesystem;

namespace {

struct CollectPlanEntry {
    std::string key;
    fs::path mainFile;
    fs::path root;                // every file of the entry lies below it
    std::vector<fs::path> files;  // in import order, duplicates kept
};

bool isSlash(char8_t c) { return c == u8'/' || c == u8'\\'; }

// Windows' rule, whatever the platform: "C:\..." or a network name "\\server...".
bool isWindowsAbsolute(const fs::path& path) {
    const std::u8string rootName = path.root_name().u8string();
    // A drive root name such as "C:" counts as absolute only with a root directory, since "C:foo"
    // is relative to that drive's current folder.
    if (rootName.size() == 2 && rootName[1] == u8':') return path.has_root_directory();
    return rootName.size() >= 3 && isSlash(rootName[0]) && isSlash(rootName[1]);
}

// `relative` (a path made relative to a folder) names something below that folder.
bool liesBelow(const fs::path& relative) {
    // lexically_relative gives an empty path for paths it cannot relate, and a leading ".." steps
    // out of the folder; both fail.
    return !relative.empty() && !isWindowsAbsolute(relative) && *relative.begin() != "..";
}

// Win32 reads a path only up to its first NUL: such a path would name another file.
bool holdsNul(const fs::path& path) {
    return path.native().find(fs::path::value_type{}) != fs::path::string_type::npos;
}

[[noreturn]] void throwMissing(const fs::path& path) {
    std::string shown;
    // Each NUL is written as %00, so "a", NUL, "b" reads a%00b.
    for (const char c : utf8Text(path)) {
        if (c == '\0') {
            shown += "%00";
        } else {
            shown += c;
        }
    }
    throw std::runtime_error("Missing dependency: " + shown);
}

fs::path canonicalFile(const fs::path& path) {
    if (holdsNul(path)) throwMissing(path);
    return fs::weakly_canonical(path);
}

void checkDestinationIsNew(const fs::path& destination) {
    const fs::file_type type = fs::status(destination).type();
    // Any existing file or folder refuses the collection, before any planning or copying.
    if (type != fs::file_type::not_found && type != fs::file_type::none) {
        throw std::runtime_error("Collect into a new folder to preserve existing files");
    }
}

// Moves `root` up until `file` lies below it.
void widenRootToHold(fs::path& root, const fs::path& file) {
    while (!liesBelow(file.lexically_relative(root))) {
        fs::path parent = root.parent_path();
        // At the filesystem root the parent is the root itself, so files on different roots stop
        // here. For root /a/b and file /a/c/x, one step up to /a makes the file c/x.
        if (parent == root) {
            throw std::runtime_error(
                "Model dependencies must share a filesystem root for collection");
        }
        root = std::move(parent);
    }
}

// An .obj or .mtl that names a file by drive letter would still point at the original
// after collection.
void refuseDriveReferences(const fs::path& file) {
    const std::string extension = lowerCaseExtension(file);
    if (extension != ".obj" && extension != ".mtl") return;
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) throw std::runtime_error("Cannot read " + utf8Text(file));
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    if (holdsDrivePath(text)) {
        throw std::runtime_error("Use relative texture and MTL references before collecting " +
                                 utf8Text(file.filename()));
    }
}

CollectPlanEntry planEntry(const ProjectAsset& asset) {
    CollectPlanEntry entry{asset.key, canonicalFile(asset.path), {}, {}};
    const std::string extension = lowerCaseExtension(entry.mainFile);
    // Only .obj and .glb assets are imported for their dependency lists; any other asset is its
    // main file alone.
    if (extension == ".obj" || extension == ".glb") {
        entry.files = importModel(entry.mainFile)->dependencies;
    } else {
        entry.files = {entry.mainFile};
    }
    // The root starts at the main file's folder and widens only as far as the dependencies need.
    entry.root = entry.mainFile.parent_path();
    for (const fs::path& file : entry.files) {
        const fs::path canonical = canonicalFile(file);
        if (!fs::is_regular_file(canonical)) throwMissing(canonical);
        widenRootToHold(entry.root, canonical);
        refuseDriveReferences(canonical);
    }
    return entry;
}

fs::path copyEntry(const CollectPlanEntry& entry, size_t number, const fs::path& destination,
                   CopyVerifier& verifier) {
    const fs::path assetFolder = fs::path("Assets") / ("asset-" + std::to_string(number));
    for (const fs::path& file : entry.files) {
        const fs::path relative = canonicalFile(file).lexically_relative(entry.root);
        // Checked again at copy time so that no target escapes the asset folder.
        if (!liesBelow(relative)) throw std::runtime_error("Invalid collected asset path");
        const fs::path target = destination / assetFolder / relative;
        fs::create_directories(target.parent_path());
        copyCollectedFile(file, target, verifier);
    }
    // For root /m and main file /m/obj/a.obj, the first asset gets Assets/asset-1/obj/a.obj.
    return assetFolder / entry.mainFile.lexically_relative(entry.root);
}

}  // namespace

std::vector<CollectedAsset> collectAssets(const std::vector<ProjectAsset>& assets,
                                          const fs::path& destination) {
    checkDestinationIsNew(destination);
    std::vector<CollectPlanEntry> plan;
    plan.reserve(assets.size());
    for (const ProjectAsset& asset : assets) plan.push_back(planEntry(asset));

    fs::create_directories(destination);
    CopyVerifier verifier;
    std::vector<CollectedAsset> collected;
    collected.reserve(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        // Numbers start at 1, and one verifier is shared by every entry's copies.
        collected.push_back({plan[i].key, copyEntry(plan[i], i + 1, destination, verifier)});
    }
    return collected;
}

}  // namespace qf
