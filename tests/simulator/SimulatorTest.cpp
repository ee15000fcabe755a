// The simulated host's own checks: what it reports must be right for the module's tests to
// mean anything.
#include "hostapi/utility_suite.h"
#include "simulator/facade/Simulator.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The three misuses are logged as they happen and listed in that order; the handle still unfreed
// is found only when the report is asked for, so it comes last with its size in bytes.
TEST(SimulatorMemoryTest, ReportsLeaksDoubleFreesAndLockMisuse) {
    sim::Simulator simulator;
    sim::MemoryState& memory = simulator.host().memory;
    AEGP_MemHandle kept = memory.allocate("kept", 4, true);
    AEGP_MemHandle twice = memory.allocate("twice", 4, true);
    AEGP_MemHandle locked = memory.allocate("locked", 4, true);
    void* data = nullptr;
    memory.free(twice);
    // The free just above succeeded; only this second free of the same handle fails, and its
    // report says "already freed handle" instead of the handle's name.
    EXPECT_NE(memory.free(twice), A_Err_NONE);
    // "locked" is freed with its lock still held, and "kept" is unlocked without ever being
    // locked; each gives one entry below.
    memory.lock(locked, &data);
    memory.free(locked);
    memory.unlock(kept);
    EXPECT_THAT(simulator.hygieneProblems(),
                ElementsAre("memory: double free (already freed handle)",
                            "memory: freed while locked: locked",
                            "memory: unlocked without a lock: kept",
                            "memory handle not freed: kept (4 bytes)"));
    // Freed only after the report, so its leak is part of the expected list above.
    memory.free(kept);
}

TEST(SimulatorSuitesTest, FaultsHitTheChosenCallOnly) {
    sim::Simulator simulator;
    // As the three calls below show, the 2 picks the second call to this function and 77 is the
    // error that call returns; the first and third calls still succeed.
    simulator.host().faults.failCall("AEGP_IsScriptingAvailable", 2, 77);
    const void* table = nullptr;
    ASSERT_EQ(simulator.basicSuite()->AcquireSuite("AEGP Utility Suite", 13, &table), 0);
    auto utility = static_cast<const AEGP_UtilitySuite13*>(table);
    A_Boolean available = 0;
    EXPECT_EQ(utility->AEGP_IsScriptingAvailable(&available), 0);
    EXPECT_EQ(utility->AEGP_IsScriptingAvailable(&available), 77);
    EXPECT_EQ(utility->AEGP_IsScriptingAvailable(&available), 0);
    // The module holds version 13, but asking for version 12 fails, and this failed request is not
    // counted as held: the report below still shows "x1".
    EXPECT_NE(simulator.basicSuite()->AcquireSuite("AEGP Utility Suite", 12, &table), 0);
    EXPECT_THAT(simulator.hygieneProblems(), ElementsAre("suite not released: AEGP Utility Suite v13 x1"));
    // The first release balances the one acquisition and clears the "not released" entry; the
    // second has nothing to balance and is reported on its own.
    simulator.basicSuite()->ReleaseSuite("AEGP Utility Suite", 13);
    simulator.basicSuite()->ReleaseSuite("AEGP Utility Suite", 13);
    EXPECT_THAT(simulator.hygieneProblems(),
                ElementsAre("released without holding: AEGP Utility Suite v13"));
}

TEST(SimulatorScriptEngineTest, GivesTheHostsGlobals) {
    sim::ScriptEngine engine;
    engine.menuCommandIds["Duplicate"] = 2080;
    std::vector<AEGP_Command> executed;
    engine.onExecuteCommand = [&](AEGP_Command command) { executed.push_back(command); };

    EXPECT_EQ(engine.evaluate("$.global === this").value, "true");
    // A name missing from menuCommandIds gives 0, so this yields "2080/0".
    EXPECT_EQ(engine.evaluate("app.findMenuCommandId('Duplicate') + '/' + app.findMenuCommandId('Nope')").value,
              "2080/0");
    // The script's executeCommand reaches onExecuteCommand with the same id.
    engine.evaluate("app.executeCommand(2080);");
    EXPECT_THAT(executed, ElementsAre(2080));
    // e.line counts from 1 within the evaluated text, so an error on the only line gives "1".
    EXPECT_EQ(engine.evaluate("try { null.x; } catch (e) { e.line }").value, "1");
    const sim::ScriptEngine::Outcome missing = engine.evaluate("$.evalFile(new File('C:/none/x.jsx'))");
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, HasSubstr("C:/none/x.jsx"));
    // An undefined result comes back as an empty value.
    EXPECT_EQ(engine.evaluate("undefined").value, "");
}

// An error from a file that $.evalFile runs tells the line in that file; a file that can't
// be read, the line of the call. Never a line of the simulator's own source.
TEST(SimulatorScriptEngineTest, EvalFileErrorsTellTheScriptsLine) {
    qftest::TempFolder folder;
    // throws.jsx throws on its third line; broken.jsx has a syntax error on its second.
    std::ofstream(folder / "throws.jsx") << "var a = 1;\nvar b = 2;\nthrow new Error('third');\n";
    std::ofstream(folder / "broken.jsx") << "var a = 1;\nvar b = ;\n";
    struct Case {
        std::string file;
        std::string line;
    };
    // For missing.jsx the expected line is 2 because the $.evalFile call sits on the second line
    // of the wrapping script built below.
    const Case cases[] = {{"throws.jsx", "3"}, {"broken.jsx", "2"}, {"missing.jsx", "2"}};
    sim::ScriptEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The generic form uses forward slashes, so the path can go into the script's quoted
        // string without backslashes being read as escapes.
        const std::u8string path = (folder / c.file).generic_u8string();
        const std::string script = "try {\n$.evalFile(new File('" + std::string(path.begin(), path.end()) +
                                   "'));\n} catch (e) { e.line }";
        EXPECT_EQ(engine.evaluate(script).value, c.line);
    }
}

TEST(SimulatorScriptEngineTest, AnExceptionFromTheHostSideBecomesAScriptError) {
    sim::ScriptEngine engine;
    engine.onExecuteCommand = [](AEGP_Command) { throw std::runtime_error("host side failed"); };
    // The host's exception stops the script before 'after' is reached, and the outcome is marked
    // failed.
    const auto outcome = engine.evaluate("app.executeCommand(1); 'after'");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(engine.evaluate("'still usable'").value, "still usable");
}

}  // namespace
