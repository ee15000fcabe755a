#include "ui/AssetActions.h"

#include <string>

#include "assets/ImageCache.h"
#include "assets/ModelCache.h"
#include "host/HostStrings.h"
#include "ui/AssetDialogs.h"
#include "ui/AssetScriptText.h"
#include "ui/CollectIntoFolder.h"

namespace qf {

namespace {

constexpr uint32_t kChooseTexture = 7;
constexpr uint32_t kCollectProject = 9;
constexpr uint32_t kRelinkModel = 10;

// Asks for a parent folder, copies the assets the script lists into a new folder in it and
// hands the script the collected paths.
void collectProject(HWND owner, const ScriptEvaluator& evaluate) {
    const std::string reply = evaluate("Quillform.assetData();");
    const auto apply = collectIntoNewFolder(owner, L"Collect Quillform project into a new folder",
                                            "Cannot open the collection folder picker.", reply);
    if (apply) evaluate(*apply);
}

std::string joinedWarnings(const std::vector<std::string>& warnings) {
    std::string notes;
    for (const std::string& warning : warnings) {
        if (!notes.empty()) notes += '\n';
        notes += warning;
    }
    return notes;
}

// Asks for a model (import, relink) or a texture, checks that it loads, and tells the script;
// the model's import remarks follow in one message box.
void chooseAssetFile(HWND owner, uint32_t layerId, uint32_t action,
                     const ScriptEvaluator& evaluate) {
    const bool texture = action == kChooseTexture;
    const wchar_t* title = texture                  ? L"Choose a material texture"
                           : action == kRelinkModel ? L"Relink model"
                                                    : L"Import static model";
    const auto chosen = texture ? chooseTextureFile(owner, title) : chooseModelFile(owner, title);
    if (!chosen) return;

    const std::filesystem::path file(*chosen);
    std::vector<std::filesystem::path> dependencies;
    std::string notes;
    if (texture) {
        loadImageCached(file, true);
    } else {
        const auto model = importModel(file);
        dependencies = model->dependencies;
        notes = joinedWarnings(model->warnings);
    }
    evaluate(effectAssetCall(layerId, action, utf16ToUtf8(chosen->c_str()), dependencies));
    if (!notes.empty()) {
        MessageBoxW(owner, utf8ToUtf16(notes).c_str(), L"Quillform model notes",
                    MB_ICONINFORMATION);
    }
}

}  // namespace

void performAssetAction(HWND owner, uint32_t layerId, uint32_t action,
                        const ScriptEvaluator& evaluate) {
    if (action == kCollectProject) {
        collectProject(owner, evaluate);
    } else {
        chooseAssetFile(owner, layerId, action, evaluate);
    }
}

}  // namespace qf
