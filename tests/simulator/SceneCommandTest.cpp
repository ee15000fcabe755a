// The scene example of the README, read as a user would check it: qfsim's scene command
// prints the layer contexts the host hands the renderer.
#include <fstream>
#include <sstream>

#include "AssetTestSupport.h"
#include "SceneCommand.h"
#include "simulator/facade/Simulator.h"
#include "support/ErrorOf.h"
#include "support/ModuleFixture.h"
#include "support/ProgramRun.h"

namespace {

using ::testing::HasSubstr;

// The README's one JSON block.
std::string readmeScene() {
    const std::string readme = qftest::readFile(std::filesystem::path(QF_SOURCE_DIR) / "README.md");
    const size_t start = readme.find("```json\n");
    const size_t end = readme.find("```", start + 8);
    if (start == std::string::npos || end == std::string::npos) return {};
    return readme.substr(start + 8, end - start - 8);
}

TEST(SceneCommandTest, TheReadmeExampleReadsAndGivesItsLayerContexts) {
    qf::test::TempFolder folder;
    const std::string scene = readmeScene();
    ASSERT_FALSE(scene.empty());
    qf::test::writeFile(folder / "scene.json", scene);
    qf::test::writeFile(folder / "logo.png", qf::test::encodeImage(4, 2, qf::test::solidRgba(4, 2, 0, 0, 255)));

    std::ostringstream out;
    ASSERT_EQ(sim::sceneCommand({(folder / "scene.json").wstring(), L"Main", L"1"}, out), 0);
    const std::string printed = out.str();
    EXPECT_THAT(printed, HasSubstr("project \"D:\\shows\\spring.aep\"\n"));
    EXPECT_THAT(printed, HasSubstr("composition \"Main\" 1920x1080: 2 layer contexts at 1 s\n"));
    // The clone's precomposition is collapsed: its card is drawn, under the clone.
    EXPECT_THAT(printed, HasSubstr("  0 \"Card\" under \"Clone 1\": active, opacity 1, bounds 0,0,200,100"));
    EXPECT_THAT(printed, HasSubstr("  1 \"Generator\" under \"Generator\": active, opacity 1, bounds 0,0,4,2"));
    // Layers given no anchor point or position turn about their source's centre and stand at
    // their composition's centre: the generator's corner is half the 4 x 2 logo off 960, 540.
    EXPECT_THAT(printed, HasSubstr("| 958 539 0 1\n"));
    // Halfway along its keys the clone stands on the generator's corner; the 200 x 100 card
    // at the 400 x 400 carrier's centre puts its corner 100, 50 off it.
    EXPECT_THAT(printed, HasSubstr("| 858 489 0 1\n"));
    std::ostringstream asFraction;
    ASSERT_EQ(sim::sceneCommand({(folder / "scene.json").wstring(), L"Main", L"24/24"}, asFraction), 0);
    EXPECT_EQ(asFraction.str(), printed);
}

TEST(SceneCommandTest, AMissingCompositionOrFileIsAnError) {
    qf::test::TempFolder folder;
    qf::test::writeFile(folder / "scene.json", std::string(R"({"items": [{"comp": "Main"}]})"));
    std::ostringstream out;
    EXPECT_THAT(qftest::errorOf([&] { sim::sceneCommand({(folder / "scene.json").wstring(), L"Other"}, out); }),
                HasSubstr("no such composition"));
    EXPECT_THAT(qftest::errorOf([&] { sim::sceneCommand({(folder / "none.json").wstring()}, out); }),
                HasSubstr("cannot open"));
    EXPECT_EQ(sim::sceneCommand({}, out), 2);
    EXPECT_EQ(sim::sceneCommand({(folder / "scene.json").wstring(), L"Main", L"1s"}, out), 2);
}

// A scene file nested far too deeply, as qfsim meets it from the command line: every command
// that reads it refuses it with a message and a failing exit code, and does not crash.
TEST(SceneCommandTest, AFileNestedTooDeeplyIsRefusedByEachCommandThatReadsIt) {
    qf::test::TempFolder folder;
    const int levels = 20'000;
    qf::test::writeFile(folder / "deep.json",
                        R"({"items": )" + std::string(levels, '[') + std::string(levels, ']') + "}");
    const std::filesystem::path qfsim = sim::builtModuleFile().parent_path() / "qfsim.exe";
    const std::wstring deep = (folder / "deep.json").wstring();
    for (const std::vector<std::wstring>& command :
         {std::vector<std::wstring>{L"scene", deep}, {L"render", deep, (folder / "deep.png").wstring()}}) {
        SCOPED_TRACE(std::string(command[0].begin(), command[0].end()));
        const qftest::ProgramRun run = qftest::runProgram(qfsim, command, 60'000);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, 1u);
        EXPECT_THAT(run.output, HasSubstr("qfsim: scene: arrays and objects nested more than 64 levels deep"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "deep.png"));
}

}  // namespace
