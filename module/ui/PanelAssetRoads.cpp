/*
 * Handles the panel buttons that pick a model or texture file and load it natively before the
 * script is told. A file that fails to load therefore throws before any Quillform call. Each
 * handler sends its call through panelEvaluator, refreshes the panel and puts the script's answer
 * on the status line. Model warnings are appended to that answer, one per line. Collection reuses
 * collectIntoNewFolder and shows a progress line just before copying.
 */
#include "ui/PanelAssetRoads.h"

#include <filesystem>
#include <string>

#include "assets/ImageCache.h"
#include "assets/ModelCache.h"
#include "host/HostStrings.h"
#include "ui/AssetDialogs.h"
#include "ui/AssetScriptText.h"
#include "ui/CollectIntoFolder.h"
#include "ui/PanelControls.h"
#include "ui/PanelRegistration.h"
#include "ui/PanelScript.h"

namespace qf {

void assignModelFromFile(PanelState& state, bool relink) {
    const auto chosen = chooseModelFile(state.window, nullptr);
    if (!chosen) return;
    // The model is imported first because the dependency list sent to the script comes from the
    // imported model.
    const auto model = importModel(std::filesystem::path(*chosen));
    const std::string answer =
        panelEvaluator(std::string(relink ? "Quillform.relinkModel(" : "Quillform.assignModel(") +
                       jsStringLiteral(utf16ToUtf8(chosen->c_str())) + "," +
                       jsPathList(model->dependencies) + ");");
    refreshPanel(state);
    std::string status = answer;
    // For example, the answer "ok" with two warnings makes three status lines.
    for (const std::string& warning : model->warnings) status += "\n" + warning;
    setPanelStatus(state, status);
}

void assignTextureFromFile(PanelState& state) {
    const auto chosen = chooseTextureFile(state.window, nullptr);
    if (!chosen) return;
    // Loading the texture first makes an unreadable image throw here, before
    // Quillform.assignTexture runs.
    loadImageCached(std::filesystem::path(*chosen), true);
    const std::string answer = panelEvaluator(
        "Quillform.assignTexture(" + jsStringLiteral(utf16ToUtf8(chosen->c_str())) + ");");
    refreshPanel(state);
    setPanelStatus(state, answer);
}

void collectProjectFromPanel(PanelState& state) {
    const std::string assetList = panelEvaluator("Quillform.assetData();");
    const auto apply = collectIntoNewFolder(
        state.window, L"Choose a parent folder for the collected project",
        "Cannot open collection folder picker", assetList,
        [&] { setPanelStatus(state, "Collecting model and footage dependencies\u2026"); });
    if (!apply) return;
    const std::string answer = panelEvaluator(*apply);
    refreshPanel(state);
    setPanelStatus(state, answer);
}

}  // namespace qf
