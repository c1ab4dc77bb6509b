// The kept ranges' bytes set aside and put back, on texts written by hand.
#include "optimizer/kept_text.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(KeptText, RangesBecomeNulsInPlaceAndComeBackOverThem) {
    std::string page = "<pre> a\n</pre> b <script>\nx</script>";
    const std::vector<KeptRange> kept{{5, 8}, {25, 27}};
    const std::string keptText = takeKeptText(page, kept);
    EXPECT_EQ(keptText, " a\n\nx");
    EXPECT_EQ(page, "<pre>\0\0\0</pre> b <script>\0\0</script>"s);
    // As the clean-ups leave it: the blanks around the text gone, the lines joined.
    std::string cleaned = "<pre>\0\0\0</pre> b <script>\0\0</script>\n"s;
    putKeptTextBack(cleaned, keptText, kept, page.size(), "\n");
    EXPECT_EQ(cleaned, "<pre> a\n</pre> b <script>\nx</script>\n");
}

TEST(KeptText, ARangeUpToTheEndGetsNoLineBreakAfterIt) {
    std::string page = "a\n<pre>\n x ";
    const std::vector<KeptRange> kept{{7, 11}};
    const std::string keptText = takeKeptText(page, kept);
    std::string cleaned = "a <pre>\0\0\0\0\r\n"s;
    putKeptTextBack(cleaned, keptText, kept, page.size(), "\r\n");
    EXPECT_EQ(cleaned, "a <pre>\n x ");
}

// NULs that are not the ranges' own mean that a clean-up reached into a range: the page
// must not be written from them.
TEST(KeptText, NulsThatAreNotTheRangesOwnAreRefused) {
    const std::string keptText = "abcd";
    const std::vector<KeptRange> kept{{1, 3}, {5, 7}};
    const struct {
        const char* name;
        std::string cleaned;
    } cases[] = {
        {"a range gone", "x\0\0y\n"s},
        {"a range cut short", "x\0\0y\0z\n"s},
        {"a NUL too many", "x\0\0y\0\0z\0\n"s},
        {"no NUL at all", "xyz\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cleaned = c.cleaned;
        EXPECT_ANY_THROW(putKeptTextBack(cleaned, keptText, kept, 8, "\n"));
    }
}

} // namespace
