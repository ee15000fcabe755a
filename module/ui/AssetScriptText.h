#pragma once
// The texts the asset actions exchange with the companion script: the asset list it answers
// and the calls that tell it what was chosen or collected. Plain text work, no host calls.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ProjectCollection.h"

namespace qf {

// A double-quoted script literal of UTF-8 text. Unlike jsQuote, a tab or any other control
// byte but LF and CR becomes a blank.
std::string jsStringLiteral(std::string_view text);

// A script array of the paths as quoted UTF-8 texts: ["a.obj","a.mtl"].
std::string jsPathList(const std::vector<std::filesystem::path>& paths);

// One percent-encoded field of the asset list: "%" and the next two characters, read as a
// base-16 number the way strtol reads it, become one byte (its low eight bits); a "%" with
// fewer than two characters after it stays as it is.
std::string decodeAssetField(std::string_view field);

// The assets of a Quillform.assetData() reply: every line "A|key|path" (LF-separated, both
// fields percent-encoded, the path UTF-8), in order; other lines are ignored. A path that
// isn't valid UTF-8 throws.
std::vector<ProjectAsset> readAssetList(std::string_view reply);

// Quillform.collectApply(destination, [[key, path], ...]); with the collected paths written
// with forward slashes, the destination as it is.
std::string collectApplyCall(const std::filesystem::path& destination,
                             const std::vector<CollectedAsset>& collected);

// Quillform.effectAsset(layerId, action, file, [dependencies...]);
std::string effectAssetCall(uint32_t layerId, uint32_t action, const std::string& fileUtf8,
                            const std::vector<std::filesystem::path>& dependencies);

}  // namespace qf
