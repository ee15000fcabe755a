// How an effect command's failures become its result and its message to the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "effects/EffectFailure.h"
#include "effects/FixedText.h"

namespace {

// Each lambda stands in for a command's body, and runEffectCommand turns what it returns or throws
// into the result. The same out is reused, so later checks see whatever earlier calls left in it.
TEST(EffectFailureTest, EachKindOfFailureGivesItsResult) {
    PF_OutData out{};
    EXPECT_EQ(qf::runEffectCommand(&out, [] { return PF_Err(0); }), 0);
    EXPECT_EQ(qf::runEffectCommand(&out, []() -> PF_Err { throw A_Err(-41); }), -41);
    // A thrown A_Err comes back as its own code (-41), a missing suite as 516, and a thrown value
    // of no known kind, such as a double, as 512. None of these four sets a flag or a message.
    EXPECT_EQ(qf::runEffectCommand(&out, []() -> PF_Err { throw qf::EffectSuiteMissing{}; }), 516);
    EXPECT_EQ(qf::runEffectCommand(&out, []() -> PF_Err { throw 2.5; }), 512);
    EXPECT_EQ(out.out_flags, 0) << "none of these has a message";
    EXPECT_STREQ(out.return_msg, "");

    // A thrown std::exception gives 516, sets the display flag and copies its what() into
    // return_msg.
    EXPECT_EQ(qf::runEffectCommand(&out, []() -> PF_Err { throw std::bad_alloc(); }), 516);
    EXPECT_EQ(out.out_flags, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    EXPECT_STREQ(out.return_msg, std::bad_alloc().what());
    // STREQ against "Busy." shows that the second message wholly replaces the longer first one.
    EXPECT_EQ(qf::runEffectCommand(&out, []() -> PF_Err { throw std::runtime_error("Busy."); }), 516);
    EXPECT_STREQ(out.return_msg, "Busy.");
}

// The host's message holds 255 bytes and a NUL; a longer text is cut before the character
// that would not fit whole.
TEST(EffectFailureTest, ALongMessageIsCutAtAWholeCharacter) {
    const std::string e9 = "\xC3\xA9";          // two bytes
    const std::string euro = "\xE2\x82\xAC";    // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
    struct Case {
        std::string text;
        std::string kept;
    };
    // For example, 253 'a' plus the euro sign is 256 bytes. The euro's last byte would be the
    // 256th, so the whole character goes and 253 bytes are kept.
    const Case cases[] = {
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(256, 'a'), std::string(255, 'a')},
        {std::string(254, 'a') + e9, std::string(254, 'a')},
        {std::string(253, 'a') + e9 + "b", std::string(253, 'a') + e9},
        {std::string(253, 'a') + euro, std::string(253, 'a')},
        {std::string(252, 'a') + euro + "b", std::string(252, 'a') + euro},
        {std::string(252, 'a') + clef, std::string(252, 'a')},
        {std::string(254, 'a') + clef, std::string(254, 'a')},
        {std::string(251, 'a') + clef + "b", std::string(251, 'a') + clef},
        {"short " + euro, "short " + euro},
    };
    for (const Case& c : cases) {
        PF_OutData out{};
        // Filling with 'x' means a missing NUL would show as trailing x's in the comparison.
        std::memset(out.return_msg, 'x', sizeof out.return_msg);
        qf::setReturnMessage(&out, c.text.c_str());
        EXPECT_EQ(std::string(out.return_msg), c.kept) << c.text.size() << " bytes";
    }
}

// A 32-byte buffer holds 31 characters and a NUL. The first text is 31 characters and fits whole,
// and the second is cut to its first 31.
TEST(FixedTextTest, CutsParameterNamesToTheirBuffer) {
    char name[32];
    qf::copyFixedText(name, sizeof name, "A name of exactly thirty-two b.");
    EXPECT_STREQ(name, "A name of exactly thirty-two b.");
    qf::copyFixedText(name, sizeof name, "A name of thirty-two bytes or more");
    EXPECT_STREQ(name, "A name of thirty-two bytes or m");
}

}  // namespace
