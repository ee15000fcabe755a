// The companion script's per-layer records read back from markers of a simulated project.
#include "host/AEError.h"
#include "host/ObjectData.h"
#include "simulator/project/SceneBuilder.h"
#include "support/ErrorOf.h"
#include "support/ModuleFixture.h"

namespace {

using qf::ObjectData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using CuePoints = std::vector<std::pair<std::string, std::string>>;

class LayerRecordsTest : public qftest::ModuleFixture {
protected:
    // One layer per call, carrying these markers (time, cue points), read back.
    ObjectData read(const std::vector<std::pair<double, CuePoints>>& markers) {
        // Each call builds a fresh scene, so no record from an earlier call carries over.
        sim::SceneBuilder scene;
        sim::LayerBuilder layer = scene.comp("Main", 10, 10).layer("layer");
        for (const auto& [time, params] : markers) layer.marker(time, params);
        simulator.setProject(scene.project());
        return qf::readObjectData(sim::LoadedProject::handle(host().project()->itemNamed("Main")->comp.layers[0]));
    }
    // Wraps the text as the only record parameter of one marker at time 0.
    ObjectData readText(const std::string& text) { return read({{0, {{"Quillform", text}}}}); }
};

// Records are ';'-separated key=value items: empty items and items without '=' are dropped, only
// the first '=' splits, a repeated key keeps its last value, an empty key or value is kept, and
// keys and values are percent-decoded after splitting, so an encoded ';' stays inside the path.
TEST_F(LayerRecordsTest, TheRecordRuleReadsPairsInOrder) {
    struct Case {
        std::string text;
        ObjectData expected;
    };
    const Case cases[] = {
        {"v=1;role=clone;;slot=3", {{"v", "1"}, {"role", "clone"}, {"slot", "3"}}},
        {"v=1;role=a;role=b", {{"v", "1"}, {"role", "b"}}},
        {"a=b=c;v=1", {{"a", "b=c"}, {"v", "1"}}},
        {"v=1;noequals;=empty key;k=", {{"v", "1"}, {"", "empty key"}, {"k", ""}}},
        {"v=1;path=D%3A%5Cm%3Bx.obj;", {{"v", "1"}, {"path", "D:\\m;x.obj"}}},
        {"%76=%31", {{"v", "1"}}},
        {"v=1;caf%C3%A9=%E6%97%A5", {{"v", "1"}, {"caf\xC3\xA9", "\xE6\x97\xA5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readText(c.text), c.expected);
    }
}

// The record's v must be exactly "1": a missing or empty record, "2", a trailing space, or a later
// v=01 replacing v=1 all raise the version error.
TEST_F(LayerRecordsTest, ARecordOfAnotherVersionOrNoneIsRefusedAndLeavesNothingBehind) {
    for (const std::string text : {"role=clone", "", "v=2;role=clone", "v=1;v=01", "noequals", "v=1 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(qftest::errorOf([&] { readText(text); }), "Unsupported Kivo Drift object data version");
        // The fixture's check: every stream, marker value and text handle was given back.
    }
}

// Parameter names must match the record name exactly in case and without a trailing space; between
// markers, the one at time 1 supplies the record even though it was added after the one at time 2.
TEST_F(LayerRecordsTest, TheFirstMarkerWithARecordSuppliesItAndItsOwnSecondRecordMerges) {
    EXPECT_THAT(read({}), IsEmpty());
    EXPECT_THAT(read({{0, {{"comment", "v=1;role=x"}, {"quillform", "v=1"}, {"Quillform ", "v=1"}}}}), IsEmpty());
    EXPECT_THAT(read({{2, {{"Quillform", "v=1;role=later"}}}, {1, {{"Quillform", "v=1;role=first"}}}}),
                ElementsAre(Pair("role", "first"), Pair("v", "1")));
    // A second "Quillform" parameter of the same marker merges, and is checked again.
    EXPECT_THAT(read({{0, {{"Quillform", "v=1;role=a;slot=1"}, {"note", "x"}, {"Quillform", "role=b"}}}}),
                ElementsAre(Pair("role", "b"), Pair("slot", "1"), Pair("v", "1")));
    // The second parameter brings v=2 into the merged record, so the version check fails.
    EXPECT_EQ(qftest::errorOf([&] { read({{0, {{"Quillform", "v=1"}, {"Quillform", "v=2"}}}}); }),
              "Unsupported Kivo Drift object data version");
    // A marker without a record is passed over for the next.
    EXPECT_THAT(read({{0, {{"note", "x"}}}, {1, {{"Quillform", "v=1;role=late"}}}}),
                ElementsAre(Pair("role", "late"), Pair("v", "1")));
}

// The first cue-point parameter read fails with 31, and that code must reach the caller unchanged
// inside the AEError.
TEST_F(LayerRecordsTest, AFailingHostCallThrowsItsCodeAndGivesBackWhatWasTaken) {
    host().faults.failCall("AEGP_GetIndCuePointParam", 1, 31);
    try {
        readText("v=1");
        FAIL();
    } catch (const qf::AEError& e) {
        EXPECT_EQ(e.code(), 31);
    }
}

// Each escape is decoded once, so "%2541" gives "%41"; a lone or trailing "%", a single digit, and
// non-hex pairs such as "%zz", "%0x" and "%4g" stay literal, while "%00" yields a real NUL byte.
TEST(PercentDecodeTest, DecodesEachEscapeOnceAndKeepsMalformedOnes) {
    struct Case {
        std::string text, decoded;
    };
    const Case cases[] = {
        {"%41%4", "A%4"},
        {"%zz", "%zz"},
        {"%+1", "\x01"},
        {"%-1", "\xFF"},
        {"% 1", "\x01"},
        {"%2541", "%41"},
        {"%", "%"},
        {"%4", "%4"},
        {"100%", "100%"},
        {"%0x", "%0x"},
        {"%4g", "%4g"},
        {"%00", std::string(1, '\0')},
        {"a%3Bb%3db", "a;b=b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qf::percentDecode(c.text), c.decoded);
    }
}

}  // namespace
