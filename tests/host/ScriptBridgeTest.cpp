// Running scripts in the host's engine: the wrapper, its error marker, the prelude and the
// authoring guard, evaluated for real by the simulator's script engine.
#include "host/JsQuote.h"
#include "host/ScriptBridge.h"
#include "hostapi/utility_suite.h"
#include "support/ErrorOf.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using qftest::ModuleFixture;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives the message of the error that runScript raises for the script, so each expectation can
// compare it as plain text.
std::string errorOf(const std::string& script) {
    return qftest::errorOf([&] { qf::runScript(script); });
}

using RunScriptTest = ModuleFixture;

TEST_F(RunScriptTest, ReturnsTheValueOfTheLastExpression) {
    // A number result comes back as its text, and a string comes back without its quotes.
    EXPECT_EQ(qf::runScript("var a = 20;\na + 22;"), "42");
    EXPECT_EQ(qf::runScript("'text'"), "text");
    // The wrapper is the only text the host sees, and it runs without platform encoding.
    ASSERT_EQ(host().scriptRuns.size(), 2u);
    // rfind at position 0 is a prefix check. It shows the user's text passed as a quoted string to
    // eval inside a try in a function wrapper, with its newline escaped as \n.
    EXPECT_EQ(host().scriptRuns[0].script.rfind("(function(){try{return eval(\"var a = 20;\\na + 22;\");}catch(e)", 0), 0u);
}

TEST_F(RunScriptTest, AScriptExceptionArrivesWithItsLine) {
    EXPECT_EQ(errorOf("var a = 1;\nvar b = 2;\nthrow new Error('broken');"),
              "Error: broken (line 3)");
    EXPECT_THAT(errorOf("var a = 1;\n\nnull.property;"), ::testing::EndsWith("(line 3)"));
}

TEST_F(RunScriptTest, TheMarkerCountsOnlyAtTheStart) {
    // Only a result that starts with the marker is an error. Whatever follows the marker is the
    // message, empty when nothing follows. The marker anywhere else is ordinary result text.
    EXPECT_EQ(errorOf("'__QUILLFORM_ERROR__'"), "");
    EXPECT_EQ(errorOf("'__QUILLFORM_ERROR__why'"), "why");
    EXPECT_EQ(qf::runScript("'x__QUILLFORM_ERROR__'"), "x__QUILLFORM_ERROR__");
}

TEST_F(RunScriptTest, HostFailuresBecomeErrorsAndLeaveNothingBehind) {
    // Each fault is armed just before its run. Host error text becomes the message, and a code
    // without text gives "Script error" and the code. With scripting unavailable or the utility
    // suite missing, the error names that cause.
    host().faults.failCall("AEGP_ExecuteScript", 1, 9, "Engine is busy");
    EXPECT_EQ(errorOf("1"), "Engine is busy");
    host().faults.failCall("AEGP_ExecuteScript", 1, -3);
    EXPECT_EQ(errorOf("1"), "Script error -3");
    host().faults.answerErrorText("AEGP_ExecuteScript", 1, "Engine reset");
    EXPECT_EQ(errorOf("1"), "Engine reset");
    host().scriptingAvailable = false;
    EXPECT_THAT(errorOf("1"), HasSubstr("not available"));
    host().suites.makeMissing<AEGP_UtilitySuite13>();
    EXPECT_EQ(errorOf("1"), "Missing AE suite: AEGP Utility Suite");
    // The fixture checks that every handle was freed and every suite released.
}

TEST_F(RunScriptTest, AFailedLockOfTheResultStillFreesTheErrorText) {
    // A failed lock of the result is reported with the generic host error text and its code.
    host().faults.failCall("AEGP_LockMemHandle", 1, 5);
    EXPECT_EQ(errorOf("1"), "After Effects error 5");
    // The result handle stays with the host; the error handle must not leak.
    EXPECT_THAT(host().memory.live(), ::testing::ElementsAre("script result (2 bytes)"));
    for (AEGP_MemHandle handle : host().memory.liveHandles()) host().memory.free(handle);
}

// Each hostile text must come back from the engine as the very same bytes.
TEST_F(RunScriptTest, QuotedTextRoundTripsThroughTheEngine) {
    // The cases cover quotes and backslashes, CR, LF and tab, U+2028 and U+2029, an embedded NUL,
    // a closing script tag, multi-byte UTF-8, text shaped to break out of a naive quote, and low
    // control characters.
    const std::string hostile[] = {
        "plain",
        "quote \" and 'single' and back\\slash \\\" \\\\",
        "new\nline\r\nand\ttab",
        "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph",
        std::string("nul\0inside", 10),
        "</script><script>alert(1)</script>",
        "\xC3\x9C\xE6\x97\xA5\xF0\x9F\x98\x80 non-ASCII",
        "\");throw new Error('escaped');(\"",
        "\x01\x02\x0b\x0c\x1f controls",
    };
    for (const std::string& text : hostile) {
        // The engine hands back text only up to a NUL, so compare the percent-encoded form.
        const std::string encoded = qf::runScript("encodeURIComponent(" + qf::jsQuote(text) + ")");
        std::string decoded;
        for (size_t i = 0; i < encoded.size(); ++i) {
            if (encoded[i] == '%') {
                // Each %XX is the hex of one byte. encodeURIComponent yields the UTF-8 bytes, so
                // decoding byte by byte rebuilds the original string, NUL included.
                decoded += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += encoded[i];
            }
        }
        EXPECT_EQ(decoded, text);
    }
}

using PreludeTest = ModuleFixture;

TEST_F(PreludeTest, NamesTheCompanionScriptWithForwardSlashes) {
    // The Windows backslashes become forward slashes in the File path, and the companion script's
    // name is appended.
    qf::pluginFolder = L"D:\\Plug-ins\\Q";
    EXPECT_EQ(qf::jsxPrelude(), "$.evalFile(new File(\"D:/Plug-ins/Q/Quillform.jsx\"));\n");
}

TEST_F(PreludeTest, LoadsTheScriptFromAFolderWithNonAsciiCharacters) {
    // A folder name with Latin accents, CJK and Cyrillic checks that the path reaches the engine
    // with its characters intact.
    qftest::TempFolder folder(L"Plug-ins \u00DCn\u00EFc\u00F8d\u00E9 \u65E5\u672C \u0416");
    std::filesystem::copy_file(sim::standInScriptFile(), folder / L"Quillform.jsx");
    qf::pluginFolder = folder.path();

    qf::runScript(qf::jsxPrelude() + "Quillform.effectAction(1, 2, 3);");
    // One load and one recorded call show that the prelude found the file and evaluated it before
    // the body ran.
    EXPECT_EQ(companion().loads(), 1);
    ASSERT_EQ(companion().callsOf("effectAction").size(), 1u);
}

using RunAuthoringTest = ModuleFixture;

TEST_F(RunAuthoringTest, RunsTheBodyWithTheHostOwningUndoAndRestoresTheFlag) {
    companion().setReply("effectAction", "done");
    EXPECT_EQ(qf::runAuthoring("return Quillform.effectAction(5, 1, 0);"), "done");
    const auto calls = companion().callsOf("effectAction");
    ASSERT_EQ(calls.size(), 1u);
    // During the call the host-undo flag was set. Afterwards it is undefined again, as it was
    // before the run.
    EXPECT_TRUE(calls[0].hostUndoOwned);
    EXPECT_EQ(companion().run("String($.global.quillformHostUndoOwned)"), "undefined");

    // With a prior value and a throwing call, the error still comes out as a runtime_error
    // carrying its line, and the flag gets back its earlier value.
    companion().run("$.global.quillformHostUndoOwned = 'before';");
    companion().setThrow("effectAction", "no layer");
    try {
        qf::runAuthoring("return Quillform.effectAction(5, 1, 0);");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Error: no layer (line "));
    }
    EXPECT_EQ(companion().run("$.global.quillformHostUndoOwned"), "before");
}

TEST_F(RunAuthoringTest, RefusesWhileAuthoringIsActiveWithoutLoadingTheScript) {
    // A depth above zero makes runAuthoring return a refusal text instead of throwing, without
    // loading the companion script or calling into it.
    companion().run("$.global.quillformAuthoringDepth = 1;");
    EXPECT_EQ(qf::runAuthoring("return Quillform.effectAction(5, 1, 0);"), "Authoring already active");
    EXPECT_EQ(companion().loads(), 0);
    EXPECT_THAT(companion().calls(), IsEmpty());
}

TEST(WriteFileTest, ReplacesTheFileWithTheBytes) {
    qftest::TempFolder folder;
    // The second, shorter write must leave no tail of the first: the file holds exactly the five
    // bytes, with the NUL and CRLF unchanged.
    qf::writeFile(folder / "out.txt", std::string("first, longer\n", 14));
    qf::writeFile(folder / "out.txt", std::string("a\0b\r\n", 5));
    EXPECT_EQ(qftest::readFile(folder / "out.txt"), std::string("a\0b\r\n", 5));
    // Writing into a folder that does not exist does not throw.
    EXPECT_NO_THROW(qf::writeFile(folder / "missing" / "out.txt", "x"));
}

}  // namespace
