#include "ui/PanelAssetRoads.h"

#include <filesystem>
#include <string>

#include "assets/ImageCache.h"
#include "assets/ModelCache.h"
#include "assets/ProjectCollection.h"
#include "host/HostStrings.h"
#include "ui/AssetDialogs.h"
#include "ui/AssetScriptText.h"
#include "ui/PanelControls.h"
#include "ui/PanelRegistration.h"
#include "ui/PanelScript.h"

namespace qf {

void assignModelFromFile(PanelState& state, bool relink) {
    const auto chosen = chooseExistingFile(state.window, nullptr, L"Static 3D models", L"*.glb;*.obj");
    if (!chosen) return;
    const auto model = importModel(std::filesystem::path(*chosen));
    const std::string answer =
        panelEvaluator(std::string(relink ? "Quillform.relinkModel(" : "Quillform.assignModel(") +
                       jsStringLiteral(utf16ToUtf8(chosen->c_str())) + "," +
                       jsPathList(model->dependencies) + ");");
    refreshPanel(state);
    std::string status = answer;
    for (const std::string& warning : model->warnings) status += "\n" + warning;
    setPanelStatus(state, status);
}

void assignTextureFromFile(PanelState& state) {
    const auto chosen = chooseExistingFile(state.window, nullptr, L"Textures", L"*.png;*.jpg;*.jpeg");
    if (!chosen) return;
    loadImageCached(std::filesystem::path(*chosen), true);
    const std::string answer = panelEvaluator(
        "Quillform.assignTexture(" + jsStringLiteral(utf16ToUtf8(chosen->c_str())) + ");");
    refreshPanel(state);
    setPanelStatus(state, answer);
}

void collectProjectFromPanel(PanelState& state) {
    const std::string assetList = panelEvaluator("Quillform.assetData();");
    const auto folder = chooseFolder(state.window, L"Choose a parent folder for the collected project",
                                     "Cannot open collection folder picker");
    if (!folder) return;
    const std::filesystem::path destination =
        *folder / ("Kivo Drift Collected " + std::to_string(GetTickCount64()));
    const std::vector<ProjectAsset> assets = readAssetList(assetList);
    setPanelStatus(state, "Collecting model and footage dependencies\u2026");
    const std::vector<CollectedAsset> collected = collectAssets(assets, destination);
    const std::string answer = panelEvaluator(collectApplyCall(destination, collected));
    refreshPanel(state);
    setPanelStatus(state, answer);
}

}  // namespace qf
