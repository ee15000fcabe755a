// The figures a script hands the progress window, and the codes of calls that get them wrong.
#include <cmath>
#include <limits>
#include <optional>

#include "ProgressTestSupport.h"
#include "extobject/ProgressArguments.h"

namespace {

using qftest::BooleanResult;
using qftest::integer;
using qftest::number;

// A zero-filled argument with only its type set.
TaggedData ofType(TaggedType type) {
    TaggedData data{};
    data.type = type;
    return data;
}

// One call of the reader, with the current and total it should give.
struct FiguresCase {
    const char* name;
    std::vector<TaggedData> arguments;
    std::optional<std::pair<int32_t, int32_t>> figures;  // nullopt: refused
};

TEST(ProgressArgumentsTest, AcceptsTwoNumbersInRangeAndRefusesTheRest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A string that reads as a number, to show that strings are refused rather than parsed.
    char text[] = "3";
    TaggedData string = ofType(kTaggedString);
    string.text = text;
    // Accepted calls have exactly two numeric arguments with 0 <= current <= total <= 5000. The
    // limits apply to the value as given, so a total of 5000.5 is refused though it would truncate
    // to 5000, while current 4.9 over total 4.2 passes because both truncate to 4. The unsigned -1
    // carries the bits 0xFFFFFFFF, read as 4294967295.
    const FiguresCase cases[] = {
        {"zero of zero", {number(0), number(0)}, std::pair{0, 0}},
        {"fractions truncate", {number(4.9), number(4.2)}, std::pair{4, 4}},
        {"negative zero passes", {number(-0.0), number(1)}, std::pair{0, 1}},
        {"integers", {integer(3), integer(7)}, std::pair{3, 7}},
        {"unsigned integer", {integer(3, kTaggedUnsigned), number(5000)}, std::pair{3, 5000}},
        {"current above total", {number(5), number(4)}, std::nullopt},
        {"negative current", {number(-1), number(3)}, std::nullopt},
        {"negative integer total", {number(0), integer(-2)}, std::nullopt},
        {"unsigned 0xFFFFFFFF", {number(0), integer(-1, kTaggedUnsigned)}, std::nullopt},
        {"total above 5000", {number(1), number(5001)}, std::nullopt},
        {"total just above 5000", {number(1), number(5000.5)}, std::nullopt},
        {"not a number", {number(nan), number(3)}, std::nullopt},
        {"infinite total", {number(0), number(infinity)}, std::nullopt},
        {"string", {string, number(3)}, std::nullopt},
        {"boolean total", {number(0), integer(1, kTaggedBoolean)}, std::nullopt},
        {"undefined total", {number(0), ofType(kTaggedUndefined)}, std::nullopt},
        {"one argument", {number(1)}, std::nullopt},
        {"three arguments", {number(1), number(2), number(3)}, std::nullopt},
        {"no arguments", {}, std::nullopt},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures =
            qf::readProgressFigures(c.arguments.data(), static_cast<long>(c.arguments.size()));
        // Asserted first, so a refused case never dereferences the empty expected optional.
        ASSERT_EQ(figures.has_value(), c.figures.has_value());
        if (figures) {
            EXPECT_EQ(figures->current, c.figures->first);
            EXPECT_EQ(figures->total, c.figures->second);
        }
    }
}

// Calls the module's exports directly, as the host's script engine would.
class ProgressExportArgumentsTest : public qftest::ProgressFixture {};

// A refused call answers 20 before it looks at the window, and writes no result.
TEST_F(ProgressExportArgumentsTest, BadArgumentListsGive20AndLeaveTheResult) {
    char text[] = "3";
    TaggedData string = ofType(kTaggedString);
    string.text = text;
    // Each list is wrong for its function: a string, one figure, a total over 5000, current over
    // total, no figures, or any figure for progressEnd, which takes none.
    const struct {
        const char* function;
        std::vector<TaggedData> arguments;
    } cases[] = {
        {"progressBegin", {string, number(3)}},
        {"progressBegin", {number(1)}},
        {"progressBegin", {number(1), number(5001)}},
        {"progressUpdate", {number(2), number(1)}},
        {"progressUpdate", {}},
        {"progressEnd", {number(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const qftest::ExportCall answer = call(c.function, c.arguments);
        EXPECT_EQ(answer.code, 20);
        // The marker type is still there, so the result was not touched.
        EXPECT_EQ(answer.result.type, qftest::kUnwritten);
    }
    EXPECT_EQ(sim::findOwnWindow(sim::kProgressWindowClass), nullptr);

    // With a window open, a valid begin would answer 32. The string begin's 20 therefore shows
    // that arguments are checked first.
    ASSERT_EQ(begin(1, 3).code, 0);
    EXPECT_EQ(call("progressUpdate", {number(1)}).code, 20);
    EXPECT_EQ(call("progressEnd", {number(0), number(0)}).code, 20);
    EXPECT_EQ(call("progressBegin", {string, number(3)}).code, 20) << "20 comes before 32";
    EXPECT_NE(sim::findOwnWindow(sim::kProgressWindowClass), nullptr) << "refused calls leave it open";
    EXPECT_THAT(end().result, BooleanResult(true));
}

// A call without a record for its result is refused instead of writing through null.
TEST_F(ProgressExportArgumentsTest, AMissingResultRecordIsABadArgument) {
    TaggedData figures[] = {number(0), number(2)};
    // The figures are valid, so only the null result can cause the refusal. progressEnd gets a
    // count of 0 because it takes none.
    for (const char* name : {"progressBegin", "progressUpdate", "progressEnd"}) {
        SCOPED_TRACE(name);
        // Called through the raw export, since the fixture's call() always passes a result record.
        const auto function = reinterpret_cast<ESFunction>(
            reinterpret_cast<void*>(simulator.module().findExport(name)));
        const long count = std::string(name) == "progressEnd" ? 0 : 2;
        EXPECT_EQ(function(figures, count, nullptr), 20);
    }
    EXPECT_EQ(sim::findOwnWindow(sim::kProgressWindowClass), nullptr);
}

TEST_F(ProgressExportArgumentsTest, TheLibraryProtocolExports) {
    const auto version = reinterpret_cast<ESGetVersionFunc>(
        reinterpret_cast<void*>(simulator.module().findExport("ESGetVersion")));
    const auto initialize = reinterpret_cast<ESInitializeFunc>(
        reinterpret_cast<void*>(simulator.module().findExport("ESInitialize")));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(initialize, nullptr);
    EXPECT_EQ(version(), 1);
    // ESInitialize names the three functions. The part after an underscore gives one letter per
    // argument: two for begin and update, none for end.
    EXPECT_STREQ(initialize(nullptr, 0), "progressBegin_ff,progressUpdate_ff,progressEnd");
    // Only their presence is checked here.
    for (const char* name : {"ESFreeMem", "ESTerminate"}) {
        EXPECT_NE(simulator.module().findExport(name), nullptr) << name;
    }
}

}  // namespace
