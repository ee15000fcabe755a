// The scan for drive-absolute paths in OBJ and MTL text gives exactly what the regular
// expression "(^|\s)[A-Za-z]:[\\/]" finds.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "assets/DrivePathScan.h"

namespace qf {
namespace {

bool regexFinds(const std::string& text) {
    static const std::regex drivePath(R"((^|\s)[A-Za-z]:[\\/])");
    return std::regex_search(text, drivePath);
}

TEST(DrivePathScan, FindsDrivePathsAtTheStartAndAfterBlanksOnly) {
    const struct {
        std::string text;
        bool found;
    } cases[] = {
        {"C:\\x", true},
        {"c:/x", true},
        {"map_Kd D:\\tex.png", true},
        {"a\tZ:/", true},
        {"line\nC:/", true},
        {"line\r\nC:\\", true},
        {"x\vC:/", true},
        {"x\fC:/", true},
        {"x=C:\\y", false},
        {"\xA0" "C:\\y", false},  // a no-break space is not a blank here
        {"1:\\x", false},
        {"C:x", false},
        {"C:", false},
        {" C", false},
        {"", false},
        {"tex/C:/x", false},
        {std::string("\0C:/", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(holdsDrivePath(c.text), c.found);
        EXPECT_EQ(regexFinds(c.text), c.found);
    }
}

TEST(DrivePathScan, AgreesWithTheRegularExpressionOnRandomTexts) {
    // Texts made of the characters that matter, so that matches and near misses are common.
    std::string alphabet = "Cz1:/\\ \t\n\v\f\r=\xA0";
    alphabet.push_back('\0');
    std::mt19937 random(2024);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 8, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(holdsDrivePath(text), regexFinds(text)) << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace qf
