// The texts of the asset actions: the script literal, the asset-list fields and lines, and
// the two calls that report a choice or a collection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "ui/AssetScriptText.h"

namespace qf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(JsStringLiteral, EscapesLineBreaksQuotesAndBackslashesAndBlanksOtherControls) {
    const struct {
        std::string text;
        std::string literal;
    } cases[] = {
        {"", R"("")"},
        {"C:\\a \"b\"", R"("C:\\a \"b\"")"},
        {"a\nb\rc", R"("a\nb\rc")"},
        {"tab\there", R"("tab here")"},
        {std::string("nul\0bell\x07", 9), R"("nul bell ")"},
        {"\x7F\xC3\xBC", "\"\x7F\xC3\xBC\""},  // DEL and UTF-8 pass as they are
        // The line and paragraph separators would end the literal in the script engine.
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9", R"("a\u2028b\u2029")"},
        {"\xE2\x80", "\"\xE2\x80\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsStringLiteral(c.text), c.literal) << ::testing::PrintToString(c.text);
    }
}

TEST(DecodeAssetField, ReadsTwoCharactersAfterEachPercentAsStrtolDoes) {
    const struct {
        std::string field;
        std::string decoded;
    } cases[] = {
        {"a%2Fb", "a/b"},
        {"%41%62", "Ab"},
        {"%c3%bc", "\xC3\xBC"},
        {"100%", "100%"},
        {"ends%4", "ends%4"},  // a percent sign with one character after it stays
        {"%zz", std::string(1, '\0')},  // no digit at all: a zero byte
        {"%4g", "\x04"},       // reading stops at the first non-digit
        {"% 9", "\x09"},       // a leading blank is skipped
        {"%-1", "\xFF"},       // a sign is read; the low eight bits are kept
        {"%+a", "\x0A"},
        {"%%41", std::string("\0" "1", 2)},  // "%4" holds no digit to start with
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeAssetField(c.field), c.decoded) << c.field;
    }
}

TEST(ReadAssetList, TakesTheAssetLinesInOrderAndIgnoresTheRest) {
    const auto assets = readAssetList(
        "A|clip|C%3A%5Cfootage%5Cf%C3%BC.png\n"
        "B|other|C:\\x.png\n"
        "A|only-one-separator\n"
        "\n"
        "A||C:\\no-key.png\n"
        "A|k|C:\\pipe|in-path.png\n"
        "A|%7Ckey%7C|rel.obj");
    ASSERT_EQ(assets.size(), 4u);
    EXPECT_EQ(assets[0].key, "clip");
    EXPECT_EQ(assets[0].path, std::filesystem::path(L"C:\\footage\\f\u00FC.png"));
    EXPECT_EQ(assets[1].key, "");
    EXPECT_EQ(assets[1].path, std::filesystem::path(L"C:\\no-key.png"));
    EXPECT_EQ(assets[2].key, "k");
    EXPECT_EQ(assets[2].path, std::filesystem::path(L"C:\\pipe|in-path.png"));
    EXPECT_EQ(assets[3].key, "|key|");
    EXPECT_EQ(assets[3].path, std::filesystem::path(L"rel.obj"));

    EXPECT_THAT(readAssetList(""), IsEmpty());
    EXPECT_EQ(qftest::errorOf([] { readAssetList("A|clip|C:\\x%FF.png"); }),
              "The path of asset clip is not valid UTF-8");
    EXPECT_THAT(readAssetList("no assets\n"), IsEmpty());
}

TEST(AssetCalls, CollectApplySendsForwardSlashedPathsAndTheDestinationAsItIs) {
    EXPECT_EQ(collectApplyCall(L"D:\\out\\Kivo Drift Collected 5",
                               {{"k\"1", L"Assets\\asset-1\\models\\m.obj"},
                                {"k2", L"Assets\\asset-2\\f\u00FC.png"}}),
              R"(Quillform.collectApply("D:\\out\\Kivo Drift Collected 5",)"
              R"([["k\"1","Assets/asset-1/models/m.obj"],["k2","Assets/asset-2/f)"
              "\xC3\xBC" R"(.png"]]);)");
    EXPECT_EQ(collectApplyCall(L"D:\\out", {}), R"(Quillform.collectApply("D:\\out",[]);)");
}

TEST(AssetCalls, EffectAssetSendsTheFileAndTheDependenciesInOrder) {
    EXPECT_EQ(effectAssetCall(12, 7, "C:\\t\\a.png", {}),
              R"(Quillform.effectAsset(12,7,"C:\\t\\a.png",[]);)");
    EXPECT_EQ(effectAssetCall(3000000000u, 6, "C:\\m\\a.obj",
                              {L"C:\\m\\a.obj", L"C:\\m\\a.mtl"}),
              R"(Quillform.effectAsset(-1294967296,6,"C:\\m\\a.obj",)"
              R"(["C:\\m\\a.obj","C:\\m\\a.mtl"]);)");
}

}  // namespace
}  // namespace qf
