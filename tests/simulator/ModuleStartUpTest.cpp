// The module DLL loaded and started by the simulated host, as the host does at start-up.
#include <windows.h>

#include <algorithm>

#include "hostapi/command_suite.h"
#include "hostapi/register_suite.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ModuleStartUpTest : public ::testing::Test {
protected:
    // Clears the QA folder variable so it does not reach later tests, then checks that each test
    // left no hygiene problems.
    ~ModuleStartUpTest() override {
        SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", nullptr);
        EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
    }
    sim::HostState& host() { return simulator.host(); }
    sim::Simulator simulator;
};

TEST_F(ModuleStartUpTest, RegistersTheRendererAndBothHooks) {
    simulator.load();
    ASSERT_EQ(simulator.startUp(), A_Err_NONE);

    ASSERT_EQ(host().artisans.size(), 1u);
    const sim::ArtisanRegistration& artisan = host().artisans[0];
    EXPECT_EQ(artisan.matchName, "Tarnveld.Quillform");
    EXPECT_EQ(artisan.displayName, "Kivo Drift");
    EXPECT_EQ(artisan.plugin, sim::kModulePluginId);
    EXPECT_EQ(artisan.refcon, nullptr);
    EXPECT_EQ(artisan.apiVersion.major, 1);
    EXPECT_EQ(artisan.apiVersion.minor, 0);
    EXPECT_EQ(artisan.artisanVersion.major, 1);
    EXPECT_EQ(artisan.artisanVersion.minor, 0);
    const PR_ArtisanEntryPoints& e = artisan.entries;
    // The entries the renderer needs are all set, and the optional ones are left null.
    EXPECT_TRUE(e.global_setup_func0 && e.setup_instance_func0 && e.setdown_instance_func0 &&
                e.flatten_instance_func0 && e.frame_setup_func0 && e.render_func);
    EXPECT_FALSE(e.global_setdown_func0 || e.global_do_about_func0 ||
                 e.do_instance_dialog_func0 || e.frame_setdown_func0 || e.query_func0);

    ASSERT_EQ(host().commandHooks.size(), 1u);
    EXPECT_EQ(host().commandHooks[0].plugin, sim::kModulePluginId);
    EXPECT_EQ(host().commandHooks[0].priority, AEGP_HP_BeforeAE);
    // One hook covers every command and is registered to run before the host's own handling.
    EXPECT_EQ(host().commandHooks[0].command, AEGP_Command_ALL);
    EXPECT_EQ(host().commandHooks[0].refcon, nullptr);
    ASSERT_EQ(host().idleHooks.size(), 1u);
    EXPECT_EQ(host().idleHooks[0].plugin, sim::kModulePluginId);

    std::vector<std::string> suites;
    // Suite events are listed in order, with + for acquire and - for release. The Register suite
    // is released last, after the Command suite that was taken while it was held.
    for (const auto& event : host().suites.events()) {
        suites.push_back((event.acquire ? "+" : "-") + event.name + " " +
                         std::to_string(event.version));
    }
    EXPECT_THAT(suites, ElementsAre("+AEGP Register Suite 6", "+AEGP Command Suite 1",
                                    "-AEGP Command Suite 1", "-AEGP Register Suite 6"));
}

TEST_F(ModuleStartUpTest, ClearsTheGlobalRefcon) {
    simulator.load();
    // A non-null sentinel goes in so the test can see the entry point overwrite it with null.
    AEGP_GlobalRefcon refcon = reinterpret_cast<AEGP_GlobalRefcon>(0x1234);
    // Calls the module's entry point directly, bypassing startUp.
    ASSERT_EQ(simulator.module().entryPoint()(simulator.basicSuite(), 1, 0, 7, &refcon), 0);
    EXPECT_EQ(refcon, nullptr);
}

TEST_F(ModuleStartUpTest, QaModeCreatesTheFolderAndLogsTheStart) {
    qftest::TempFolder folder;
    const auto qa = folder / L"qa" / L"nested";
    // Neither folder level exists yet, so start-up must create both.
    SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", qa.c_str());
    simulator.load();
    ASSERT_EQ(simulator.startUp(), A_Err_NONE);
    EXPECT_THAT(qftest::logMessages(qa), ElementsAre("registered renderer and native effect workflow"));
}

TEST_F(ModuleStartUpTest, AQaFolderThatCannotBeMadeStopsBeforeAnyRegistration) {
    qftest::TempFolder folder;
    // A regular file stands where a folder is needed, so the QA folder below it cannot be created.
    std::ofstream(folder / "file") << "a file, not a folder";
    SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", (folder / L"file" / L"qa").c_str());
    simulator.load();
    // Start-up answers 1 before registering anything, without even acquiring the Register suite.
    EXPECT_EQ(simulator.startUp(), 1);
    EXPECT_THAT(host().artisans, IsEmpty());
    EXPECT_THAT(host().commandHooks, IsEmpty());
    EXPECT_EQ(host().suites.acquisitions("AEGP Register Suite"), 0);
}

// Each failure stops start-up where it happens, returns 1, logs the reason and leaves no
// suite held.
TEST(ModuleStartUpFailureTest, AFailureStopsStartUpWhereItHappens) {
    // Each case names a fault, the registrations expected to survive it and the one message
    // logged.
    struct Case {
        const char* name;
        std::function<void(sim::HostState&)> inject;
        size_t artisans, commandHooks, idleHooks;
        std::string logged;
    };
    // failCall(name, 1, code) fails the first call of that function with code. The counts show
    // registration runs artisan, then command hook, then idle hook, so a refused idle hook still
    // leaves one artisan and one command hook. A missing suite and a null suite log the same
    // message.
    const Case cases[] = {
        {"artisan refused", [](sim::HostState& h) { h.faults.failCall("AEGP_RegisterArtisan", 1, 5); },
         0, 0, 0, "After Effects error 5"},
        {"command hook refused",
         [](sim::HostState& h) { h.faults.failCall("AEGP_RegisterCommandHook", 1, -2); }, 1, 0, 0,
         "After Effects error -2"},
        {"idle hook refused", [](sim::HostState& h) { h.faults.failCall("AEGP_RegisterIdleHook", 1, 3); },
         1, 1, 0, "After Effects error 3"},
        {"register suite missing",
         [](sim::HostState& h) { h.suites.makeMissing<AEGP_RegisterSuite6>(); }, 0, 0, 0,
         "Missing AE suite: AEGP Register Suite"},
        {"command suite null",
         [](sim::HostState& h) { h.suites.answerNull<AEGP_CommandSuite1>(); }, 0, 0, 0,
         "Missing AE suite: AEGP Command Suite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh QA folder and simulator per case keep the logs and host state apart. The
        // variable is cleared after the loop.
        qftest::TempFolder qa;
        SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", qa.path().c_str());
        sim::Simulator simulator;
        c.inject(simulator.host());
        simulator.load();
        EXPECT_EQ(simulator.startUp(), 1);
        EXPECT_EQ(simulator.host().artisans.size(), c.artisans);
        EXPECT_EQ(simulator.host().commandHooks.size(), c.commandHooks);
        EXPECT_EQ(simulator.host().idleHooks.size(), c.idleHooks);
        EXPECT_THAT(qftest::logMessages(qa.path()), ElementsAre(c.logged));
        // Even a failed start-up must leave no suite held.
        EXPECT_THAT(simulator.hygieneProblems(), IsEmpty());
    }
    SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", nullptr);
}

TEST_F(ModuleStartUpTest, ANullBasicSuiteIsAMissingSuiteNotACrash) {
    qftest::TempFolder qa;
    SetEnvironmentVariableW(L"QUILLFORM_QA_DIR", qa.path().c_str());
    simulator.load();
    // A null basic suite is reported as the Register suite missing, and start-up returns 1.
    EXPECT_EQ(simulator.startUp(nullptr), 1);
    EXPECT_THAT(qftest::logMessages(qa.path()), ElementsAre("Missing AE suite: AEGP Register Suite"));
}

// The companion script beside the module is found through the prelude's path.
TEST_F(ModuleStartUpTest, LoadsStartsAndRunsItsScriptFromAFolderWithNonAsciiCharacters) {
    // The folder name mixes accented Latin, Japanese and Cyrillic characters, so every path the
    // host and module handle is non-ASCII.
    qftest::TempFolder folder(L"Plug-ins \u00DCn\u00EFc\u00F8d\u00E9 \u65E5\u672C \u0416");
    simulator.showMainWindow();
    // installModule places the built module and the script file in that folder, and the module is
    // loaded from there.
    simulator.load(sim::installModule(folder.path(), sim::builtModuleFile(), sim::standInScriptFile()));
    EXPECT_EQ(simulator.startUp(), A_Err_NONE);
    EXPECT_EQ(host().artisans.size(), 1u);

    // The first idle evaluates the companion script found beside the module.
    simulator.idle();
    const std::u8string script = (folder / L"Quillform.jsx").u8string();
    std::string expected(script.begin(), script.end());
    // The host reports the evaluated file with forward slashes, so the expected UTF-8 path is
    // converted the same way.
    std::replace(expected.begin(), expected.end(), '\\', '/');
    EXPECT_THAT(host().scripts.evaluatedFiles(), ElementsAre(expected));
    EXPECT_EQ(simulator.companion().callsOf("enqueueEffectActions").size(), 1u);
}

}  // namespace
