// The QA folder runner of the loaded module: file-driven script requests, end to end.
#include <fstream>

#include "host/QaRunner.h"
#include "support/LoadedModuleFixture.h"

namespace {

using qftest::readFile;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

class QaRunnerTest : public qftest::LoadedModuleFixture {
protected:
    // Starts the loaded module with QA mode on, so each simulator.idle() gives the runner a chance
    // to pick up request.jsx.
    void SetUp() override { start(/*qaMode=*/true); }

    // Binary mode keeps the script's bytes, line ends included, exactly as given.
    void request(const std::string& script) {
        std::ofstream(qa / "request.jsx", std::ios::binary) << script;
    }
    // Finished requests are moved to names starting with "completed-"; this collects those files.
    std::vector<fs::path> completed() {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(qa.path())) {
            if (entry.path().filename().string().rfind("completed-", 0) == 0) out.push_back(entry.path());
        }
        return out;
    }
};

// One idle serves the request: the value of the script's last expression goes to result.txt,
// error.txt is left empty, done.flag holds "done", and the request moves from request.jsx through
// running.jsx to a completed file with the same text.
TEST_F(QaRunnerTest, ARequestRunsAndLeavesItsResultAndCompletionMarker) {
    const std::string script = "Quillform.effectAction(4, 2, 0);\n'answer ' + (20 + 22);";
    request(script);
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "answer 42");
    EXPECT_EQ(readFile(qa / "error.txt"), "");
    EXPECT_EQ(readFile(qa / "done.flag"), "done");
    EXPECT_EQ(readFile(qa / "user-plugin-path.txt"), "C:\\Users\\Artist\\Plug-ins");
    EXPECT_FALSE(fs::exists(qa / "request.jsx"));
    EXPECT_FALSE(fs::exists(qa / "running.jsx"));
    ASSERT_EQ(completed().size(), 1u);
    EXPECT_EQ(readFile(completed()[0]), script);
    EXPECT_EQ(companion().callsOf("effectAction").size(), 1u) << "the companion script is loaded";
}

// done.flag is removed between runs, so finding it again shows the failing run writes it too,
// while result.txt still holds the first request's value.
TEST_F(QaRunnerTest, AFailingRequestKeepsTheLastResultAndReportsTheError) {
    request("'first'");
    simulator.idle();
    fs::remove(qa / "done.flag");
    request("var a = 1;\nthrow new Error('bad request');");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "first");
    EXPECT_EQ(readFile(qa / "error.txt"), "Error: bad request (line 3)") << "the prelude is line 1";
    EXPECT_EQ(readFile(qa / "done.flag"), "done");
    EXPECT_EQ(completed().size(), 2u);
    EXPECT_THAT(log(), Contains("Error: bad request (line 3)"));
}

// After a failure, a later success leaves error.txt present but empty rather than deleting it.
TEST_F(QaRunnerTest, ASuccessfulRequestEmptiesTheErrorOfTheLastOne) {
    request("throw new Error('first fails');");
    simulator.idle();
    ASSERT_EQ(readFile(qa / "error.txt"), "Error: first fails (line 2)");
    request("'second succeeds'");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "second succeeds");
    ASSERT_TRUE(fs::exists(qa / "error.txt"));
    EXPECT_EQ(fs::file_size(qa / "error.txt"), 0u);
}

// The host may report a script failure by its error text alone, with a success code.
TEST_F(QaRunnerTest, AnErrorTextWithASuccessCodeIsAFailure) {
    simulator.idle();  // the drain and the command-id discovery run their scripts first
    request("'looks fine'");
    // The next AEGP_ExecuteScript call returns success with an error text; the runner must report
    // the text and write no result.txt.
    host().faults.answerErrorText("AEGP_ExecuteScript", 1, "Engine reset while running");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "error.txt"), "Engine reset while running");
    EXPECT_FALSE(fs::exists(qa / "result.txt"));
    EXPECT_EQ(readFile(qa / "done.flag"), "done");
}

// A request that can't be moved aside when it ends (here the driver removed it while it
// ran) is logged and the next request is still served.
TEST_F(QaRunnerTest, ARequestThatCannotBeRenamedDoesNotBlockTheNext) {
    // The hook deletes running.jsx while the script runs executeCommand, so the rename at the end
    // finds nothing; the result and done flag are still written and no completed file appears.
    host().scripts.onExecuteCommand = [this](AEGP_Command) { fs::remove(qa / "running.jsx"); };
    request("app.executeCommand(1); 'first'");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "first");
    EXPECT_EQ(readFile(qa / "done.flag"), "done");
    EXPECT_THAT(log(), Contains(::testing::StartsWith("Cannot rename running.jsx (")));
    EXPECT_TRUE(completed().empty());

    request("'second'");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "second");
    EXPECT_EQ(completed().size(), 1u);
}

// A request of exactly 2,000,000 bytes runs; one byte more is left in place, logged as too large
// on each of the two idles, and never completed.
TEST_F(QaRunnerTest, RequestsUpToTheSizeLimitRun) {
    const std::string value = "'exactly at the limit'";
    request(value + std::string(2'000'000 - value.size(), ' '));
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "exactly at the limit");

    request(value + std::string(2'000'001 - value.size(), ' '));
    simulator.idle();
    simulator.idle();
    EXPECT_TRUE(fs::exists(qa / "request.jsx"));
    const auto messages = log();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "QA script too large"), 2);
    EXPECT_EQ(completed().size(), 1u);
}

// A leftover running.jsx blocks the runner: request.jsx stays until the leftover is removed, after
// which the next idle serves it.
TEST_F(QaRunnerTest, ARequestWaitsWhileAnotherIsRunning) {
    std::ofstream(qa / "running.jsx") << "'left over'";
    request("'waiting'");
    simulator.idle();
    EXPECT_TRUE(fs::exists(qa / "request.jsx"));
    fs::remove(qa / "running.jsx");
    simulator.idle();
    EXPECT_EQ(readFile(qa / "result.txt"), "waiting");
}

// The holder opens request.jsx for reading and shares only delete access, so the runner can rename
// the file but cannot read it; that must be reported as an error, not run as an empty script.
TEST_F(QaRunnerTest, AnUnreadableRequestIsAnErrorNotAnEmptySuccess) {
    request("'never read'");
    // Another program holds the file: it may be renamed but not read.
    HANDLE holder = CreateFileW((qa / "request.jsx").c_str(), GENERIC_READ, FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    simulator.idle();
    CloseHandle(holder);
    EXPECT_EQ(readFile(qa / "error.txt"), "Cannot read the QA request running.jsx");
    EXPECT_FALSE(fs::exists(qa / "result.txt"));
    EXPECT_EQ(readFile(qa / "done.flag"), "done");
}

TEST_F(QaRunnerTest, ThePluginPathIsTriedOnceEvenWhenItFails) {
    // The first AEGP_GetPluginPaths call fails with 6; across two idles it is not tried again, no
    // path file is written and the error is logged.
    host().faults.failCall("AEGP_GetPluginPaths", 1, 6);
    simulator.idle();
    simulator.idle();
    EXPECT_FALSE(fs::exists(qa / "user-plugin-path.txt"));
    EXPECT_EQ(host().faults.callCount("AEGP_GetPluginPaths"), 1);
    EXPECT_THAT(log(), Contains("After Effects error 6"));
}

// completedRequestName returns completed-<n>.jsx when that name is free, otherwise appends -1, -2
// and so on until a name is not taken; with the plain and -1 names present, -2 comes back.
TEST(CompletedRequestNameTest, SkipsNamesThatAreTaken) {
    qftest::TempFolder folder;
    EXPECT_EQ(qf::completedRequestName(folder.path(), 77).filename(), "completed-77.jsx");
    std::ofstream(folder / "completed-77.jsx") << "x";
    std::ofstream(folder / "completed-77-1.jsx") << "x";
    EXPECT_EQ(qf::completedRequestName(folder.path(), 77).filename(), "completed-77-2.jsx");
}

}  // namespace
