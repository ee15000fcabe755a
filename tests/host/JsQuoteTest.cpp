#include <gtest/gtest.h>

#include "host/JsQuote.h"

namespace {

TEST(JsQuote, EscapesExactlyTheLiteralBreakers) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"a\\b\"c\td", "\"a\\\\b\\\"c\\td\""},
        {"line\nfeed\rreturn", "\"line\\nfeed\\rreturn\""},
        {"form\x0c" "feed", "\"form\x0c" "feed\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {std::string("nul\0byte", 8), "\"nul\\u0000byte\""},
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "\"a\\u2028b\\u2029c\""},
        {"\xE2\x80\xA6", "\"\xE2\x80\xA6\""},  // other E2 80 xx characters pass
        {"</script>", "\"</script>\""},
    };
    // The input is streamed as the failure message, so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(qf::jsQuote(c.in), c.out) << c.in;
}

}  // namespace
