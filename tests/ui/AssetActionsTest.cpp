// The asset actions as a user meets them: an effect button opens the real Windows dialog,
// the user answers it, and the companion script hears what was chosen or collected.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "AssetListText.h"
#include "AssetTestSupport.h"
#include "FakeFolderPicker.h"
#include "GlbBuilder.h"
#include "assets/ModelCache.h"
#include "assets/PathText.h"
#include "actions/EffectActions.h"
#include "simulator/windows/DialogUser.h"
#include "support/ModuleFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qf::utf8Text;
using qftest::assetLine;
using sim::DialogStep;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The window titles that each scripted dialog step is given, one for each dialog the actions open.
constexpr wchar_t kImportTitle[] = L"Import static model";
constexpr wchar_t kTextureTitle[] = L"Choose a material texture";
constexpr wchar_t kCollectTitle[] = L"Collect Quillform project into a new folder";
constexpr wchar_t kRelinkTitle[] = L"Relink model";
constexpr wchar_t kNotesTitle[] = L"Quillform model notes";

// The form in which the script receives dependency paths: a JSON array of UTF-8 texts, in the
// given order.
json pathList(const std::vector<fs::path>& paths) {
    json list = json::array();
    for (const fs::path& path : paths) list.push_back(utf8Text(path));
    return list;
}

// Call names in the order the script heard them, so a test can check the sequence of calls as well
// as which calls were made.
std::vector<std::string> callNames(const std::vector<sim::CompanionScript::Call>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
}

class AssetActionTest : public qftest::ModuleFixture {
protected:
    // mainWindow comes first among the members and only needs the base fixture's simulator; the
    // files are written once every member exists.
    AssetActionTest() : mainWindow(simulator.showMainWindow().handle()) {
        // A model that names a material library whose one material uses tex/a.png. The import test
        // expects importModel to report three dependencies for it.
        qf::test::writeFile(
            modelFolder / "m.obj",
            std::string("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n"));
        qf::test::writeFile(modelFolder / "m.mtl", std::string("newmtl red\nmap_Kd tex/a.png\n"));
        qf::test::writeFile(modelFolder / "tex" / "a.png", texture());
        // A vertex but no face, which the checks below expect to be refused with "Model has no
        // triangles".
        qf::test::writeFile(files / "broken.obj", std::string("v 0 0 0\n"));
        qf::test::writeFile(files / "broken.png", std::string("not an image"));
    }

    // A 2 by 2 image of one solid colour, encoded so that it passes as a valid texture.
    static std::vector<uint8_t> texture() {
        return qf::test::encodeImage(2, 2, qf::test::solidRgba(2, 2, 10, 200, 30));
    }

    // What one press leaves behind: the runtime error's message or "(no error)", the dialogs the
    // user met, and the problems the scripted user noted.
    struct Outcome {
        std::string error;
        std::vector<sim::SeenDialog> seen;
        std::vector<std::string> problems;
    };

    // Presses the effect button with the action code while the user answers its windows.
    Outcome press(long action, std::vector<DialogStep> steps) {
        // The scripted user answers windows with its steps, in order, for as long as it exists, so
        // it must outlive the action.
        sim::DialogUser user(std::move(steps));
        Outcome outcome;
        // The 12 is handed on as the first argument of the script call, as the expected
        // effectAsset arguments show.
        outcome.error = qftest::errorOf([&] { qf::performEffectAction(12, action, 4); });
        outcome.problems = user.problems();
        outcome.seen = user.finish();
        return outcome;
    }

    // If the script was called any number of times other than once, a text with the count is
    // returned, so a failed comparison shows how many calls there were.
    json effectAssetArgs() {
        const auto calls = companion().callsOf("effectAsset");
        if (calls.size() == 1) return calls[0].args;
        return "effectAsset called " + std::to_string(calls.size()) + " times";
    }

    HWND mainWindow;
    qftest::TempFolder files{L"assets"};
    const fs::path modelFolder = files / u8"Modèle";
};

TEST_F(AssetActionTest, ImportingAModelTellsTheScriptTheFileAndEveryFileItNeeds) {
    const fs::path model = modelFolder / "m.obj";
    const Outcome outcome = press(6, {DialogStep::typePath(kImportTitle, model.wstring())});

    EXPECT_EQ(outcome.error, "(no error)");
    EXPECT_THAT(outcome.problems, IsEmpty());
    ASSERT_EQ(outcome.seen.size(), 1u);
    EXPECT_EQ(outcome.seen[0].owner, mainWindow);
    EXPECT_TRUE(outcome.seen[0].ownerDisabled) << "the dialog is modal to the host's window";
    // The expected list comes from the same importModel, so this test checks that the list reaches
    // the script, not what the list holds.
    const auto dependencies = qf::importModel(model)->dependencies;
    ASSERT_EQ(dependencies.size(), 3u);
    // The script gets the 12 passed in, the action code, the chosen file, and its dependencies.
    EXPECT_EQ(effectAssetArgs(), json::array({12, 6, utf8Text(model), pathList(dependencies)}));
    EXPECT_TRUE(companion().callsOf("effectAsset").at(0).hostUndoOwned);
}

TEST_F(AssetActionTest, ChoosingATextureSendsNoDependencies) {
    const fs::path image = modelFolder / "tex" / "a.png";
    const Outcome outcome = press(7, {DialogStep::typePath(kTextureTitle, image.wstring())});
    EXPECT_EQ(outcome.error, "(no error)");
    EXPECT_THAT(outcome.problems, IsEmpty());
    // A texture is sent with an empty dependency array.
    EXPECT_EQ(effectAssetArgs(), json::array({12, 7, utf8Text(image), json::array()}));
}

TEST_F(AssetActionTest, AChosenFileThatFailsItsCheckIsNotOffered) {
    const struct {
        long action;
        const wchar_t* title;
        fs::path file;
        std::string message;
    } cases[] = {
        {6, kImportTitle, files / "broken.obj", "Model has no triangles"},
        {10, kRelinkTitle, files / "broken.obj", "Model has no triangles"},
        {7, kTextureTitle, files / "broken.png",
         "Unsupported texture. Use PNG or JPEG: " + (files / "broken.png").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const Outcome outcome = press(c.action, {DialogStep::typePath(c.title, c.file.wstring())});
        EXPECT_EQ(outcome.error, c.message);
        EXPECT_THAT(outcome.problems, IsEmpty());
    }
    // None of the refused files reached the script in any case.
    EXPECT_THAT(companion().callsOf("effectAsset"), IsEmpty());
}

// One animation, plus a clearcoat extension on the material used by the only primitive: each gives
// one of the two notes expected below.
qf::test::GlbBuilder glbWithTwoNotes() {
    qf::test::GlbBuilder glb = qf::test::GlbBuilder::triangle();
    glb.gltf["animations"] = json::array({json::object()});
    glb.gltf["materials"] = {{{"extensions", {{"KHR_materials_clearcoat", json::object()}}}}};
    glb.gltf["meshes"][0]["primitives"][0]["material"] = 0;
    return glb;
}

TEST_F(AssetActionTest, RelinkingAModelWithNotesShowsThemInOneBoxAfterTheScriptCall) {
    const fs::path model = files / "noted.glb";
    qf::test::writeFile(model, glbWithTwoNotes().build());

    const Outcome outcome = press(10, {DialogStep::typePath(kRelinkTitle, model.wstring()),
                                       DialogStep::readAndConfirm(kNotesTitle)});
    EXPECT_EQ(outcome.error, "(no error)");
    EXPECT_THAT(outcome.problems, IsEmpty());
    ASSERT_EQ(outcome.seen.size(), 2u);
    // Both notes are joined with a newline and shown in a single box owned by the host's window.
    EXPECT_EQ(outcome.seen[1].text,
              L"GLB animation tracks are not imported; static node transforms are used\n"
              L"Extended GLB material lobes are outside the metallic/roughness material model");
    EXPECT_EQ(outcome.seen[1].owner, mainWindow);
    EXPECT_EQ(effectAssetArgs(),
              json::array({12, 10, utf8Text(model), json::array({utf8Text(model)})}));

    // When the script refuses the model, the notes are not shown: they come only after it.
    companion().clearCalls();
    // The second press gives no step for a notes box, so an empty problem list shows that no notes
    // box appeared after the script threw.
    companion().setThrow("effectAsset", "layer is gone");
    const Outcome refused = press(10, {DialogStep::typePath(kRelinkTitle, model.wstring())});
    EXPECT_THAT(refused.error, HasSubstr("layer is gone"));
    EXPECT_THAT(refused.problems, IsEmpty()) << "no notes box after a failed script call";
}

TEST_F(AssetActionTest, CancellingAnyDialogMakesNoFurtherScriptCall) {
    const struct {
        long action;
        const wchar_t* title;
        std::vector<std::string> calls;
    } cases[] = {
        {6, kImportTitle, {}},
        {7, kTextureTitle, {}},
        {9, kCollectTitle, {"assetData"}},  // asked before the picker opens
        {10, kRelinkTitle, {}},
    };
    // Collecting asks the script for its assets before the picker opens, so the reply must exist
    // for the picker to be reached at all.
    companion().setReply("assetData", assetLine("clip", modelFolder / "tex" / "a.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Cleared for each case, so each case lists only the calls its own press made.
        companion().clearCalls();
        const Outcome outcome = press(c.action, {DialogStep::cancel(c.title)});
        EXPECT_EQ(outcome.error, "(no error)");
        EXPECT_THAT(outcome.problems, IsEmpty());
        ASSERT_EQ(outcome.seen.size(), 1u);
        EXPECT_EQ(outcome.seen[0].owner, mainWindow);
        EXPECT_EQ(callNames(companion().calls()), c.calls);
    }
}

TEST_F(AssetActionTest, CollectingCopiesTheListedAssetsAndHandsTheScriptTheirNewPlaces) {
    const fs::path parent = files / "parent";
    fs::create_directories(parent);
    // Non-ASCII folder and file names check that the copy and the paths sent to the script keep
    // UTF-8 intact.
    const fs::path footage = files / u8"Füße" / u8"clip ü.png";
    qf::test::writeFile(footage, texture());
    // Three lines: the one starting with X is dropped, and the other two keep their order and
    // become asset-1 and asset-2.
    companion().setReply("assetData", assetLine("model|1", modelFolder / "m.obj") + "\n" +
                                          "X|ignored|line\n" + assetLine("clip", footage) + "\n");

    const Outcome outcome = press(9, {DialogStep::typePath(kCollectTitle, parent.wstring())});
    EXPECT_EQ(outcome.error, "(no error)");
    EXPECT_THAT(outcome.problems, IsEmpty());
    ASSERT_EQ(outcome.seen.size(), 1u);
    EXPECT_EQ(outcome.seen[0].owner, mainWindow);
    EXPECT_TRUE(outcome.seen[0].ownerDisabled);

    // Exactly one new folder, named with the fixed prefix and a number.
    const std::vector<fs::path> made{fs::directory_iterator(parent), fs::directory_iterator()};
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::regex_match(utf8Text(made[0].filename()),
                                 std::regex("Kivo Drift Collected [0-9]+")));
    const fs::path destination = made[0];
    // The model's texture is copied under asset-1 with its relative tex/ path kept.
    EXPECT_EQ(qftest::readFile(destination / "Assets" / "asset-1" / "tex" / "a.png"),
              qftest::readFile(modelFolder / "tex" / "a.png"));
    EXPECT_EQ(qftest::readFile(destination / "Assets" / "asset-2" / u8"clip ü.png"),
              qftest::readFile(footage));

    const auto applied = companion().callsOf("collectApply");
    ASSERT_EQ(applied.size(), 1u);
    // The script gets the new folder and, for each kept id, its new path relative to that folder,
    // written with forward slashes.
    EXPECT_EQ(applied[0].args,
              json::array({utf8Text(destination),
                           json::array({json::array({"model|1", "Assets/asset-1/m.obj"}),
                                        json::array({"clip", "Assets/asset-2/clip ü.png"})})}));
    EXPECT_THAT(callNames(companion().calls()), ElementsAre("assetData", "collectApply"));
}

TEST_F(AssetActionTest, ACollectionThatFailsReachesTheUserAndIsNotApplied) {
    const fs::path parent = files / "parent";
    fs::create_directories(parent);
    const fs::path gone = files / "gone.png";
    companion().setReply("assetData", assetLine("gone", gone));

    const Outcome outcome = press(9, {DialogStep::typePath(kCollectTitle, parent.wstring())});
    // The missing file is named by its weakly canonical path; nothing is applied and the parent
    // folder stays empty.
    EXPECT_EQ(outcome.error, "Missing dependency: " + utf8Text(fs::weakly_canonical(gone)));
    EXPECT_THAT(outcome.problems, IsEmpty());
    EXPECT_THAT(companion().callsOf("collectApply"), IsEmpty());
    EXPECT_TRUE(fs::is_empty(parent));
}

TEST_F(AssetActionTest, APickerThatCannotOpenOrGivesNoFolderPathIsAnError) {
    using Behaviour = qftest::FakeFolderPicker::Behaviour;
    const std::string noPath = "The chosen folder has no path on disk; choose a folder on a drive.";
    const struct {
        Behaviour behaviour;
        std::string message;
    } cases[] = {
        {Behaviour::CannotBeCreated, "Cannot open the collection folder picker."},
        {Behaviour::ReturnsNoItem, noPath},
        {Behaviour::ItemHasNoPath, noPath},
        {Behaviour::ItemHasAnEmptyPath, noPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The fake replaces the folder picker while it exists, so press needs no dialog steps.
        const qftest::FakeFolderPicker picker(c.behaviour);
        const Outcome outcome = press(9, {});
        EXPECT_EQ(outcome.error, c.message);
        EXPECT_THAT(outcome.problems, IsEmpty());
        // A picker that can't be created is never shown, so its records are not checked.
        if (c.behaviour != Behaviour::CannotBeCreated) {
            EXPECT_EQ(picker.shows(), 1);
            EXPECT_EQ(picker.shownOwner(), mainWindow);
            // The picker's exact option bits are pinned, so any change to them shows up here.
            EXPECT_EQ(picker.options(), 0x68u);
            EXPECT_EQ(picker.title(), kCollectTitle);
        }
    }
    EXPECT_THAT(companion().callsOf("collectApply"), IsEmpty());
}

}  // namespace
