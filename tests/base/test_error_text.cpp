#include "base/error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorReportText, FullStopAfterCharactersBeyondTheDot) {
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

} // namespace
