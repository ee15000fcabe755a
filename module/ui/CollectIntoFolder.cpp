/*
 * Runs one collection in this order: folder picker, a new destination named after the tick count
 * inside the picked folder, parsing of the asset list, the optional callback, the copy, and the
 * script call. The list is parsed before the callback, so a bad path throws before any status is
 * shown or any file is copied.
 */
#include "ui/CollectIntoFolder.h"

#include <filesystem>
#include <vector>

#include "assets/ProjectCollection.h"
#include "ui/AssetDialogs.h"
#include "ui/AssetScriptText.h"

namespace qf {

std::optional<std::string> collectIntoNewFolder(HWND owner, const wchar_t* title,
                                                const std::string& unavailableMessage,
                                                std::string_view assetList,
                                                const std::function<void()>& beforeCopying) {
    const auto folder = chooseFolder(owner, title, unavailableMessage);
    if (!folder) return std::nullopt;
    const std::filesystem::path destination =
        *folder / ("Kivo Drift Collected " + std::to_string(GetTickCount64()));
    const std::vector<ProjectAsset> assets = readAssetList(assetList);
    if (beforeCopying) beforeCopying();
    const std::vector<CollectedAsset> collected = collectAssets(assets, destination);
    return collectApplyCall(destination, collected);
}

}  // namespace qf
