// Suite holders, host errors, host strings and the QA log.
#include <thread>

#include "host/AEError.h"
#include "host/HostLog.h"
#include "host/HostStrings.h"
#include "host/SuiteHolder.h"
#include "hostapi/utility_suite.h"
#include "support/ModuleFixture.h"
#include "support/TempFolder.h"

namespace {

using qf::SuiteHolder;
using qftest::ModuleFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a utility suite holder and returns the runtime_error text it throws, or "acquired" when
// construction succeeds; the holder goes out of scope before the return, so its release runs too.
std::string missingMessage(SPBasicSuite* basic) {
    try {
        SuiteHolder<AEGP_UtilitySuite13> utility(basic);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "acquired";
}

using SuiteHolderTest = ModuleFixture;

// The same missing-suite message must come from three causes: no basic suite at all, a host
// answering with a null table, and a suite the host lacks.
TEST_F(SuiteHolderTest, MissingNullTableAndNullBasicSuiteAllReportTheSuiteMissing) {
    EXPECT_EQ(missingMessage(nullptr), "Missing AE suite: AEGP Utility Suite");

    host().suites.answerNull<AEGP_UtilitySuite13>();
    EXPECT_EQ(missingMessage(simulator.basicSuite()), "Missing AE suite: AEGP Utility Suite");

    host().suites.makeMissing<AEGP_UtilitySuite13>();
    EXPECT_EQ(missingMessage(simulator.basicSuite()), "Missing AE suite: AEGP Utility Suite");
    // A null table was "acquired"; the holder must not release what it never got.
    EXPECT_THAT(host().suites.problems(), ::testing::IsEmpty());
}

// Each holder acquires in its constructor and releases in its destructor, so unwinding from the
// throw releases memory before utility, the reverse of acquisition; the host's event list is in
// call order.
TEST_F(SuiteHolderTest, ReleasesInReverseOrderAlsoWhenAnExceptionLeaves) {
    try {
        SuiteHolder<AEGP_UtilitySuite13> utility(simulator.basicSuite());
        SuiteHolder<AEGP_MemorySuite1> memory(simulator.basicSuite());
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    std::vector<std::string> order;
    for (const auto& event : host().suites.events()) {
        // "+" marks an acquire and "-" a release, so the events read as strings such as "+AEGP
        // Memory Suite".
        order.push_back((event.acquire ? "+" : "-") + event.name);
    }
    EXPECT_THAT(order, ElementsAre("+AEGP Utility Suite", "+AEGP Memory Suite",
                                   "-AEGP Memory Suite", "-AEGP Utility Suite"));
}

// throwIfAeError throws AEError for a nonzero code and returns for A_Err_NONE; the message keeps
// the sign, so -7 prints as "-7".
TEST(AEErrorTest, CarriesTheCodeAndPrintsItSigned) {
    try {
        qf::throwIfAeError(-7);
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const qf::AEError& e) {
        EXPECT_EQ(e.code(), -7);
        EXPECT_STREQ(e.what(), "After Effects error -7");
    }
    EXPECT_NO_THROW(qf::throwIfAeError(A_Err_NONE));
}

using HostStringsTest = ModuleFixture;

// A null handle converts to an empty string, and the zero acquisition count shows the memory suite
// was never taken for it.
TEST_F(HostStringsTest, NullHandlesNeedNoSuite) {
    EXPECT_EQ(qf::memHandleToString(nullptr), "");
    EXPECT_EQ(qf::utf16MemHandleToUtf8(nullptr), "");
    EXPECT_EQ(host().suites.acquisitions("AEGP Memory Suite"), 0);
}

// Control bytes such as 0x01 pass through unchanged; the empty live() list afterwards shows that
// all three handles, the empty UTF-16 one included, were freed after copying.
TEST_F(HostStringsTest, TextIsCopiedAndTheHandleFreed) {
    EXPECT_EQ(qf::memHandleToString(host().memory.allocateText("t", "caf\xC3\xA9 \x01")),
              "caf\xC3\xA9 \x01");
    EXPECT_EQ(qf::utf16MemHandleToUtf8(host().memory.allocateUtf16("t", u"Plug-ins \u00DC\u65E5")),
              "Plug-ins \xC3\x9C\xE6\x97\xA5");
    EXPECT_EQ(qf::utf16MemHandleToUtf8(host().memory.allocateUtf16("t", u"")), "");
    EXPECT_TRUE(host().memory.live().empty());
}

// The first AEGP_LockMemHandle call fails with 42; the AEError carries that code and the handle
// stays live, so the test frees it itself.
TEST_F(HostStringsTest, AFailedLockThrowsAndLeavesTheHandleToTheHost) {
    AEGP_MemHandle handle = host().memory.allocateText("kept", "x");
    host().faults.failCall("AEGP_LockMemHandle", 1, 42);
    try {
        qf::memHandleToString(handle);
        FAIL();
    } catch (const qf::AEError& e) {
        EXPECT_EQ(e.code(), 42);
    }
    EXPECT_TRUE(host().memory.isLive(handle));
    host().memory.free(handle);
}

using HostLogTest = ModuleFixture;

// The test makes an empty temporary folder current, so any log file written relative to it would
// leave the folder non-empty.
TEST_F(HostLogTest, OutsideQaModeNothingIsWritten) {
    qftest::TempFolder folder;
    const qftest::CurrentFolder inside(folder.path());
    qf::hostLog("quiet");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Two threads each write 50 lines of 4000 identical letters; every parsed message must be wholly
// one letter or the other and there must be exactly 100, so interleaved writes show as a torn line
// or a wrong count.
TEST_F(HostLogTest, LinesFromTwoThreadsStayWhole) {
    qftest::TempFolder folder;
    qf::qaFolder = folder.path();
    const std::string a(4000, 'a');
    const std::string b(4000, 'b');
    std::thread first([&] {
        for (int i = 0; i < 50; ++i) qf::hostLog(a);
    });
    for (int i = 0; i < 50; ++i) qf::hostLog(b);
    first.join();

    const std::string log = qftest::readFile(folder / "host.log");
    // stoull reads the leading digits of the file, the first line's tick count, and the check
    // fails if that is zero.
    EXPECT_GT(std::stoull(log), 0u) << "each line starts with the tick count";
    const auto messages = qftest::logMessages(folder.path());
    for (const std::string& message : messages) {
        EXPECT_TRUE(message == a || message == b) << "torn line of " << message.size() << " bytes";
    }
    EXPECT_EQ(messages.size(), 100u);
}

}  // namespace
