// The simulated script engine loads external-object libraries as the host's engine does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "simulator/scripting/ScriptEngine.h"
#include "simulator/facade/Simulator.h"

namespace {

// The test library, kept loaded by the test itself so that its counts outlive the engine's
// references.
class ExternalObjectsTest : public ::testing::Test {
protected:
    // file_ is declared before library_, so it is built first and its path is ready when
    // LoadLibraryW runs in the next initializer. The library sits beside the built module file.
    ExternalObjectsTest()
        : file_(sim::builtModuleFile().parent_path() / "TestExternalLibrary.dll"),
          library_(LoadLibraryW(file_.c_str())) {}
    ~ExternalObjectsTest() override { FreeLibrary(library_); }

    std::string counts() const {
        using CountsFunction = const char* (*)();
        // Looks up the library's counts export by name. If the export is not found, the fixed text
        // "library not loaded" is returned instead of a call result.
        const auto read = reinterpret_cast<CountsFunction>(
            reinterpret_cast<void*>(GetProcAddress(library_, "testLibraryCounts")));
        return read ? read() : "library not loaded";
    }
    std::string load() const {
        // generic_u8string gives forward slashes, so the path needs no backslash escaping inside
        // the script's quoted string. The char8_t bytes are copied unchanged into std::string.
        const std::u8string path = file_.generic_u8string();
        // The constructor call is left open, so callers append extra arguments or just ");".
        return "new ExternalObject('lib:" + std::string(path.begin(), path.end()) + "'";
    }
    static std::string value(sim::ScriptEngine& engine, const std::string& script) {
        const sim::ScriptEngine::Outcome outcome = engine.evaluate(script);
        // Turns a failure into "error: " plus the message, so both outcomes compare as one string.
        return outcome.ok ? outcome.value : "error: " + outcome.error;
    }

    std::filesystem::path file_;
    HMODULE library_;
};

TEST_F(ExternalObjectsTest, ConvertsArgumentsToTheAnnouncedTypesAndFreesReturnedStrings) {
    ASSERT_NE(library_, nullptr);
    sim::ScriptEngine engine;
    engine.evaluate("var lib = " + load() + ", 7, 'extra');");
    // Each argument is converted to the type the library announced. -3.7 is cut to -3, -1 read as
    // an unsigned 32-bit value is 4294967295, and the string '2.5' becomes the number 2.5.
    EXPECT_EQ(value(engine, "lib.describeTyped(1, -3.7, -1, '2.5', 42)"),
              "2:1,123:-3,124:4294967295,3:2.5,4:42");
    EXPECT_EQ(value(engine, "lib.describeTyped(0)"), "2:0") << "only what the script passed";
    EXPECT_EQ(value(engine, "lib.describe(1.5, 'x', false, undefined, null)"), "3:1.5,4:x,2:0,0:,0:");
    EXPECT_THAT(value(engine, "lib.describe({})"), ::testing::HasSubstr("error: "));
    // Three calls succeeded and each returned string was freed, while the failing describe({})
    // added to neither count. The 7 and 'extra' passed after the path at construction show up as
    // what the library was given.
    EXPECT_EQ(counts(), "initialized 1, terminated 0, returned 3, freed 3, given [3:7,4:extra]");
}

TEST_F(ExternalObjectsTest, ANonZeroCodeIsAScriptErrorWithThatNumber) {
    sim::ScriptEngine engine;
    engine.evaluate("var lib = " + load() + ");");
    // The nonzero code becomes the error's number and is named in its message.
    EXPECT_EQ(value(engine, "try { lib.fail(20); 'no error' } catch (e) { e.number + ': ' + e.message }"),
              "20: External function fail failed with error 20");
    EXPECT_EQ(value(engine, "typeof lib.noResult()"), "undefined");
    EXPECT_EQ(value(engine, "typeof lib.notAnnounced"), "undefined");
}

TEST_F(ExternalObjectsTest, LoadsOnceAndTerminatesOnUnloadAndWithTheEngine) {
    {
        sim::ScriptEngine engine;
        // Two loads of the same file initialize the library only once.
        engine.evaluate("var a = " + load() + "); var b = " + load() + ");");
        EXPECT_EQ(counts(), "initialized 1, terminated 0, returned 0, freed 0, given []");
        // Unloading through one object terminates the library for every object that loaded it, so
        // b fails afterwards.
        engine.evaluate("a.unload();");
        EXPECT_EQ(counts(), "initialized 1, terminated 1, returned 0, freed 0, given []");
        EXPECT_THAT(value(engine, "b.describe(1)"), ::testing::HasSubstr("has been unloaded"));
        // Loading again initializes the library a second time. Leaving the scope destroys the
        // engine, which terminates it again and gives the counts below.
        engine.evaluate("var c = " + load() + ");");
        EXPECT_EQ(value(engine, "c.describe(1)"), "3:1");
    }
    EXPECT_EQ(counts(), "initialized 2, terminated 2, returned 1, freed 1, given []");
}

TEST(ScriptFileNameTest, NamesTheFileBeingEvaluated) {
    sim::ScriptEngine engine;
    // The process id in the file name keeps test runs in separate processes from sharing one temp
    // file.
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("qf-filename-" + std::to_string(GetCurrentProcessId()) + ".jsx");
    {
        std::ofstream file(script);
        file << "var atLoad = $.fileName; function later() { return $.fileName; }\n";
    }
    const std::u8string path = script.generic_u8string();
    const std::string name(path.begin(), path.end());
    engine.evaluate("$.evalFile(new File('" + name + "'));");
    // $.fileName names the evaluated file both while the file loads and inside a function it
    // defined that is called later. At top level, outside any file, it is empty.
    EXPECT_EQ(engine.evaluate("atLoad").value, name);
    EXPECT_EQ(engine.evaluate("later()").value, name);
    EXPECT_EQ(engine.evaluate("$.fileName").value, "");
    std::filesystem::remove(script);
}

}  // namespace
