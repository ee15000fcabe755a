// The panel's asset buttons as a user meets them: Import model, Relink and Texture open the
// open-file dialog, Collect the folder picker; the user answers them and the script hears
// what was chosen or collected.
#include <regex>

#include "AssetListText.h"
#include "AssetTestSupport.h"
#include "FakeFolderPicker.h"
#include "GlbBuilder.h"
#include "PanelFixture.h"
#include "TextRecorder.h"
#include "assets/ModelCache.h"
#include "assets/PathText.h"
#include "host/HostStrings.h"
#include "simulator/windows/DialogUser.h"

namespace {

namespace fs = std::filesystem;
using qf::utf8Text;
using sim::DialogStep;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr wchar_t kOpenTitle[] = L"Open";  // the system's title: the panel gives none
constexpr wchar_t kPickerTitle[] = L"Choose a parent folder for the collected project";

// A script literal of the text as the module writes it (backslashes and quotes escaped).
std::string quoted(const std::string& text) {
    // Only backslashes and double quotes are escaped. This matches the module's literal just for
    // texts without line breaks, control characters or line and paragraph separators, which the
    // paths in these tests don't contain.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

class PanelAssetRoadTest : public qftest::PanelFixture {
protected:
    // m.obj names m.mtl, which names tex/a.png, so importing the model reports three dependencies.
    // broken.obj has a vertex but no face, and broken.png is not an image. noted.glb is a valid
    // triangle carrying one empty animation, so its import adds a note.
    PanelAssetRoadTest() {
        qf::test::writeFile(modelFolder / "m.obj",
                            std::string("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n"));
        qf::test::writeFile(modelFolder / "m.mtl", std::string("newmtl red\nmap_Kd tex/a.png\n"));
        qf::test::writeFile(modelFolder / "tex" / "a.png",
                            qf::test::encodeImage(2, 2, qf::test::solidRgba(2, 2, 10, 200, 30)));
        qf::test::writeFile(files / "broken.obj", std::string("v 0 0 0\n"));
        qf::test::writeFile(files / "broken.png", std::string("not an image"));
        qf::test::GlbBuilder glb = qf::test::GlbBuilder::triangle();
        glb.gltf["animations"] = nlohmann::json::array({nlohmann::json::object()});
        qf::test::writeFile(files / "noted.glb", glb.build());
    }

    struct Outcome {
        std::vector<sim::SeenDialog> seen;
        std::vector<std::string> problems;
    };

    // Presses the panel's button while the user answers the windows it opens.
    Outcome press(sim::PanelContainer& panel, int id, std::vector<DialogStep> steps) {
        // The user is created before the click because SendMessage returns only after the button's
        // handler, including any modal dialog it shows, has finished. The steps are answered
        // during that call.
        sim::DialogUser user(std::move(steps));
        PanelFixture::press(panel, id);
        Outcome outcome;
        outcome.problems = user.problems();
        outcome.seen = user.finish();
        return outcome;
    }

    sim::PanelContainer& open() {
        sim::PanelContainer& panel = openPanel();
        // Clears the script sent while the panel opened, so that each expectation counts only what
        // a button press sends.
        sentScripts.clear();
        return panel;
    }

    std::wstring status(sim::PanelContainer& panel) { return textOf(control(panel, qf::panel::kStatus)); }

    qftest::TempFolder files{L"panel assets"};
    // The accented folder name makes every path in these tests carry multibyte UTF-8 through the
    // script texts.
    const fs::path modelFolder = files / u8"Modèle";
};

TEST_F(PanelAssetRoadTest, ImportModelAndRelinkSendTheFileWithEveryFileItNeeds) {
    sim::PanelContainer& panel = open();
    const fs::path model = modelFolder / "m.obj";
    // The expected list is built from the module's own import, so its order is whatever
    // importModel reports.
    const auto dependencies = qf::importModel(model)->dependencies;
    ASSERT_EQ(dependencies.size(), 3u);
    const std::string list = "[" + quoted(utf8Text(dependencies[0])) + "," +
                             quoted(utf8Text(dependencies[1])) + "," +
                             quoted(utf8Text(dependencies[2])) + "]";
    companion().setReply("assignModel", "Model assigned");
    companion().setReply("relinkModel", "Model relinked");

    const struct {
        int id;
        std::string call;
        std::wstring answer;
    } cases[] = {
        {qf::panel::kImportModel, "Quillform.assignModel(", L"Model assigned"},
        {qf::panel::kRelink, "Quillform.relinkModel(", L"Model relinked"},
    };
    for (const auto& c : cases) {
        sentScripts.clear();
        // The user types the model's path into the dialog titled Open, which is the system's
        // title.
        const Outcome outcome = press(panel, c.id, {DialogStep::typePath(kOpenTitle, model.wstring())});
        EXPECT_THAT(outcome.problems, IsEmpty());
        ASSERT_EQ(outcome.seen.size(), 1u);
        EXPECT_EQ(outcome.seen[0].owner, panel.frame());
        EXPECT_TRUE(outcome.seen[0].ownerDisabled) << "the dialog is modal to the panel's window";
        // Each press sends the assign call with the model and its three dependencies, then a
        // panelData query that refreshes the panel.
        EXPECT_THAT(sentScripts, ElementsAre(c.call + quoted(utf8Text(model)) + "," + list + ");",
                                             "Quillform.panelData();"));
        EXPECT_EQ(status(panel), c.answer);
    }
}

TEST_F(PanelAssetRoadTest, AModelsImportNotesFollowTheAnswerOnTheStatusLine) {
    sim::PanelContainer& panel = open();
    companion().setReply("assignModel", "Model assigned");
    const Outcome outcome = press(panel, qf::panel::kImportModel,
                                  {DialogStep::typePath(kOpenTitle, (files / "noted.glb").wstring())});
    EXPECT_THAT(outcome.problems, IsEmpty());
    // Import notes follow the script's answer on a new line.
    EXPECT_EQ(status(panel),
              L"Model assigned\nGLB animation tracks are not imported; static node transforms are used");
}

TEST_F(PanelAssetRoadTest, TextureSendsTheCheckedImage) {
    sim::PanelContainer& panel = open();
    companion().setReply("assignTexture", "Texture set");
    const fs::path image = modelFolder / "tex" / "a.png";
    const Outcome outcome = press(panel, qf::panel::kTexture, {DialogStep::typePath(kOpenTitle, image.wstring())});
    EXPECT_THAT(outcome.problems, IsEmpty());
    EXPECT_THAT(sentScripts, ElementsAre("Quillform.assignTexture(" + quoted(utf8Text(image)) + ");",
                                         "Quillform.panelData();"));
    EXPECT_EQ(status(panel), L"Texture set");
}

// Files that fail to load only change the status. sentScripts was emptied by open() and stays
// empty across all three cases.
TEST_F(PanelAssetRoadTest, AFileThatDoesNotLoadIsNotOfferedAndTheStatusSaysWhy) {
    sim::PanelContainer& panel = open();
    const struct {
        int id;
        fs::path file;
        std::wstring message;
    } cases[] = {
        {qf::panel::kImportModel, files / "broken.obj", L"Model has no triangles"},
        {qf::panel::kRelink, files / "broken.obj", L"Model has no triangles"},
        {qf::panel::kTexture, files / "broken.png",
         L"Unsupported texture. Use PNG or JPEG: " + (files / "broken.png").wstring()},
    };
    for (const auto& c : cases) {
        const Outcome outcome = press(panel, c.id, {DialogStep::typePath(kOpenTitle, c.file.wstring())});
        EXPECT_THAT(outcome.problems, IsEmpty());
        EXPECT_EQ(status(panel), c.message);
    }
    EXPECT_THAT(sentScripts, IsEmpty());
}

TEST_F(PanelAssetRoadTest, CancellingADialogSendsNothingMore) {
    sim::PanelContainer& panel = open();
    // The assetData reply lets Collect get past its query to the picker, so cancelling the picker
    // is what is tested.
    companion().setReply("assetData", qftest::assetLine("clip", modelFolder / "tex" / "a.png"));
    const struct {
        int id;
        const wchar_t* title;
        std::vector<std::string> sent;
    } cases[] = {
        {qf::panel::kImportModel, kOpenTitle, {}},
        {qf::panel::kRelink, kOpenTitle, {}},
        {qf::panel::kTexture, kOpenTitle, {}},
        {qf::panel::kCollect, kPickerTitle, {"Quillform.assetData();"}},  // asked before the picker
    };
    for (const auto& c : cases) {
        sentScripts.clear();
        // A sentinel text shows whether a cancelled dialog writes anything to the status line.
        SetWindowTextW(control(panel, qf::panel::kStatus), L"unchanged");
        const Outcome outcome = press(panel, c.id, {DialogStep::cancel(c.title)});
        EXPECT_THAT(outcome.problems, IsEmpty());
        EXPECT_EQ(sentScripts, c.sent);
        EXPECT_EQ(status(panel), L"unchanged");
    }
}

TEST_F(PanelAssetRoadTest, CollectCopiesTheAssetsIntoANewFolderAndHandsTheScriptTheirPlaces) {
    sim::PanelContainer& panel = open();
    const fs::path parent = files / "parent";
    fs::create_directories(parent);
    // The footage lies outside the model folder and has non-ASCII folder and file names.
    const fs::path footage = files / u8"Füße" / u8"clip ü.png";
    qf::test::writeFile(footage, qf::test::encodeImage(2, 2, qf::test::solidRgba(2, 2, 1, 2, 3)));
    // The key model|1 holds a pipe, which assetLine percent-encodes. It must come back whole in
    // the collectApply call.
    companion().setReply("assetData", qftest::assetLine("model|1", modelFolder / "m.obj") + "\n" +
                                          qftest::assetLine("clip", footage) + "\n");
    companion().setReply("collectApply", "Relinked 2 assets");
    qftest::TextRecorder statusTexts(control(panel, qf::panel::kStatus));

    const Outcome outcome =
        press(panel, qf::panel::kCollect, {DialogStep::typePath(kPickerTitle, parent.wstring())});
    EXPECT_THAT(outcome.problems, IsEmpty());
    ASSERT_EQ(outcome.seen.size(), 1u);
    EXPECT_EQ(outcome.seen[0].owner, panel.frame());

    // Collecting creates exactly one new folder in the chosen parent. Its number is not fixed, so
    // the name is matched by a regular expression.
    const std::vector<fs::path> made{fs::directory_iterator(parent), fs::directory_iterator()};
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::regex_match(utf8Text(made[0].filename()), std::regex("Kivo Drift Collected [0-9]+")));
    const fs::path destination = made[0];
    // The second asset is copied into asset-2 under its own file name, byte for byte.
    EXPECT_EQ(qftest::readFile(destination / "Assets" / "asset-2" / u8"clip ü.png"), qftest::readFile(footage));

    // The destination keeps its backslashes; the collected paths use forward slashes.
    EXPECT_THAT(sentScripts,
                ElementsAre("Quillform.assetData();",
                            "Quillform.collectApply(" + quoted(utf8Text(destination)) +
                                ",[[\"model|1\",\"Assets/asset-1/m.obj\"],"
                                "[\"clip\",\"Assets/asset-2/clip ü.png\"]]);",
                            "Quillform.panelData();"));
    // TextRecorder keeps every text set on the status control: the progress message first, then
    // the script's answer.
    EXPECT_THAT(statusTexts.texts,
                ElementsAre(L"Collecting model and footage dependencies\u2026", L"Relinked 2 assets"));
}

TEST_F(PanelAssetRoadTest, CollectFailuresGoToTheStatusLineAndNothingIsApplied) {
    sim::PanelContainer& panel = open();
    const fs::path parent = files / "parent";
    fs::create_directories(parent);
    const fs::path gone = files / "gone.png";
    companion().setReply("assetData", qftest::assetLine("gone", gone));

    const Outcome outcome =
        press(panel, qf::panel::kCollect, {DialogStep::typePath(kPickerTitle, parent.wstring())});
    EXPECT_THAT(outcome.problems, IsEmpty());
    // gone.png is never written. The message names its weakly canonical path, and no collection
    // happens.
    EXPECT_EQ(qf::utf16ToUtf8(status(panel).c_str()), "Missing dependency: " + utf8Text(fs::weakly_canonical(gone)));

    // The fake stays registered until the end of the test. No dialog steps are given because the
    // picker never appears.
    const qftest::FakeFolderPicker picker(qftest::FakeFolderPicker::Behaviour::CannotBeCreated);
    press(panel, qf::panel::kCollect, {});
    EXPECT_EQ(status(panel), L"Cannot open collection folder picker");
    // Neither failure reaches collectApply.
    EXPECT_THAT(companion().callsOf("collectApply"), IsEmpty());
}

}  // namespace
