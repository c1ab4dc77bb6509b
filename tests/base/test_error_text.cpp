/*
 * Checks how error texts are shaped for the report: which message endings gain a full stop, and
 * how a logic_error inside withFaultsNamed becomes an EOptimizeError naming its page.
 */
#include "base/error_text.h"
#include "base/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorReportText, FullStopAfterCharactersBeyondTheDot) {
    // Each pair is a message and its shown text: a final letter (Cyrillic included), digit or
    // slash gains a full stop, while a final dot, bang, parenthesis, comma, dash or blank, and the
    // empty text, stay unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot open file /a/b.htm", "Cannot open file /a/b.htm."},
        {"I/O error 21", "I/O error 21."},
        {"ends with dot.", "ends with dot."},
        {"ends with bang !", "ends with bang !"},
        {"ends with paren (x)", "ends with paren (x)"},
        {"ends with comma,", "ends with comma,"},
        {"ends with dash-", "ends with dash-"},
        {"ends with slash/", "ends with slash/."},
        {"ends with blank ", "ends with blank "},
        {"", ""},
        {"кириллица", "кириллица."},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorReportText(message), shown);
}

// A fault of the optimizer (a rule of its own broken) names the page it met, for the
// command line and the window alike.
TEST(OptimizerFault, NamesThePage) {
    try {
        withFaultsNamed("a/b.htm",
                        []() -> int { throw std::logic_error("a kept range went missing"); });
        // Reached only when withFaultsNamed returns instead of throwing; an exception of another
        // type leaves the catch and fails the test as well.
        FAIL() << "no error";
    } catch (const EOptimizeError& error) {
        EXPECT_EQ(error.path(), "a/b.htm");
        EXPECT_EQ(error.cause(),
                  "the optimizer failed (a kept range went missing); it is left as it is");
        EXPECT_EQ(std::string(error.what()),
                  "Cannot optimize file a/b.htm (the optimizer failed (a kept range went missing); "
                  "it is left as it is)");
    }
}

} // namespace
