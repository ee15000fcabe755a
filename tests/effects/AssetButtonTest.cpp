// The Controller's asset buttons from end to end: the module DLL's effect queues the press, the
// idle drain opens the real Windows dialog on the host's main window, the user answers it, and
// the companion script hears what was chosen. Nothing here is linked into the test: every step
// goes through the loaded module.
#include "AssetTestSupport.h"
#include "EffectFixture.h"
#include "assets/PathText.h"
#include "simulator/windows/DialogUser.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using qf::utf8Text;
using qftest::EffectFixture;
using sim::DialogStep;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AssetButtonTest : public EffectFixture {
protected:
    void SetUp() override {
        startModule();
        Scene s;
        layer = s.precomp("Sprites").moduleEffect(qftest::kControllerMatchName, {{"Instance ID", 5}}).id();
        open(s);
        drainedActions();  // the update the effect queued when it was applied
        companion().clearCalls();
        qf::test::writeFile(files / "tri.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
        qf::test::writeFile(files / "tex.png",
                            qf::test::encodeImage(1, 1, qf::test::solidRgba(1, 1, 40, 80, 120)));
        qf::test::writeFile(files / "flat.obj", std::string("v 0 0 0\n"));
    }

    // Presses the Controller's button, then lets the host go idle while the user answers.
    std::vector<std::string> pressAndAnswer(const char* button, std::vector<DialogStep> steps) {
        sim::EffectInstance& controller = instance(0);
        const auto pressed = controller.press(controller.indexOf(button));
        EXPECT_TRUE(pressed.has_value() && pressed->err == PF_Err_NONE);
        sim::DialogUser user(std::move(steps));
        simulator.idle();
        return user.problems();
    }

    json argsOf(const char* function) {
        const auto calls = companion().callsOf(function);
        return calls.size() == 1 ? calls[0].args : json("called " + std::to_string(calls.size()) + " times");
    }

    uint32_t layer = 0;
    qftest::TempFolder files{L"button-assets"};
};

TEST_F(AssetButtonTest, EachFileButtonOpensItsDialogAndTellsTheScriptWhatWasChosen) {
    const struct {
        const char* button;
        const wchar_t* title;
        fs::path file;
        int code;
        json dependencies;
    } cases[] = {
        {"Model", L"Import static model", files / "tri.obj", 6,
         json::array({utf8Text(files / "tri.obj")})},
        {"Texture", L"Choose a material texture", files / "tex.png", 7, json::array()},
        {"Relink", L"Relink model", files / "tri.obj", 10, json::array({utf8Text(files / "tri.obj")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        companion().clearCalls();
        EXPECT_THAT(pressAndAnswer(c.button, {DialogStep::typePath(c.title, c.file.wstring())}), IsEmpty());
        // From the idle drain the choice reaches the script as authoring it runs in its turn.
        EXPECT_THAT(companion().callsOf("effectAsset"), IsEmpty());
        EXPECT_EQ(companion().runQueuedAuthoring(), 1);
        EXPECT_EQ(argsOf("effectAsset"),
                  json::array({static_cast<int>(layer), c.code, utf8Text(c.file),
                               c.dependencies}));
        // The press went to the dialog, not to the script's list.
        EXPECT_EQ(argsOf("enqueueEffectActions"), json::array({json::array(), false}));
    }
    EXPECT_THAT(host().reports, IsEmpty());
}

TEST_F(AssetButtonTest, CollectCopiesIntoANewFolderAndQueuesTheScriptsUpdate) {
    const fs::path parent = files / "parent";
    fs::create_directories(parent);
    companion().setReply("assetData", "A|clip|" + utf8Text(files / "tex.png"));
    EXPECT_THAT(pressAndAnswer("Collect", {DialogStep::typePath(L"Collect Quillform project into a new folder",
                                                                parent.wstring())}),
                IsEmpty());
    const std::vector<fs::path> made{fs::directory_iterator(parent), fs::directory_iterator()};
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(qftest::readFile(made[0] / "Assets" / "asset-1" / "tex.png"), qftest::readFile(files / "tex.png"));
    EXPECT_EQ(companion().runQueuedAuthoring(), 1);
    EXPECT_EQ(argsOf("collectApply"),
              json::array({utf8Text(made[0]), json::array({json::array({"clip", "Assets/asset-1/tex.png"})})}));
}

// Run from the idle drain, a refused file is the user's to see (outside QA mode), and the
// script hears nothing of it.
TEST_F(AssetButtonTest, AFileThatFailsItsCheckIsShownAndNotOffered) {
    EXPECT_THAT(pressAndAnswer("Model", {DialogStep::typePath(L"Import static model",
                                                              (files / "flat.obj").wstring())}),
                IsEmpty());
    EXPECT_THAT(host().reports, ElementsAre("Model has no triangles"));
    EXPECT_EQ(companion().runQueuedAuthoring(), 0);
    EXPECT_THAT(companion().callsOf("effectAsset"), IsEmpty());
}

}  // namespace
