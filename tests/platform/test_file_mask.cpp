/*
 * Tests the name matching behind file masks. matchesWildcard compares one name with one pattern,
 * splitMask cuts a mask at semicolons, Mask combines the pieces and counts how many match, and
 * sortCaseInsensitive orders names. Case is ignored for Cyrillic letters too, and "?" stands for a
 * whole character such as "ж", not a single byte.
 */
#include "platform/file_mask.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

// "*" matches any run, including none, so ".htm" matches "*.htm*" while "htm" lacks the dot. An
// empty pattern does not match "abc". The last cases hold a byte that is no UTF-8 character; it
// still counts as one character for "?" and matches itself.
const MatchCase matchCases[] = {
    {"index.htm", "*.htm*", true},
    {"index.html", "*.htm*", true},
    {"INDEX.HTM", "*.htm*", true},
    {"index.htm.bak", "*.htm*", true},
    {"index.txt", "*.htm*", false},
    {"htm", "*.htm*", false},
    {".htm", "*.htm*", true},
    {"a.htm", "a*", true},
    {"b.htm", "a*", false},
    {"ab.htm", "?b.htm", true},
    {"b.htm", "?b.htm", false},
    {"abc", "a?c", true},
    {"ac", "a?c", false},
    {"abc", "*", true},
    {"", "*", true},
    {"abc", "", false},
    {"abc", "abc", true},
    {"abc", "ABC", true},
    {"abcd", "abc", false},
    {"a.b.c", "*.*.*", true},
    {"aXbXc", "a*b*c", true},
    {"aXbXd", "a*b*c", false},
    {"ПРИВЕТ.htm", "привет.*", true},
    {"Ёлка.htm", "ё*", true},
    {"ж.htm", "?.htm", true},
    {"\xFF.htm", "?.htm", true},
    {"\xFF.htm", "\xFF*", true},
};

TEST(Wildcard, Table) {
    for (const MatchCase& c : matchCases)
        EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches)
            << "name " << c.name << " pattern " << c.pattern;
}

// Eight stars against 5000 letters with no "b" cannot match. The test guards against a matcher
// whose time grows with every way of placing the stars.
TEST(Wildcard, ManyStarsStayFast) {
    const std::string name(5000, 'a');
    EXPECT_FALSE(matchesWildcard(name, "*a*a*a*a*a*a*a*b"));
}

// Empty pieces are kept: ";x;" gives three pieces, and "" gives one empty piece rather than none.
TEST(Mask, SplitsAtSemicolonsKeepingEmptyPieces) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(splitMask("*.htm*"), Pieces{"*.htm*"});
    EXPECT_EQ(splitMask("a*;*.htm"), (Pieces{"a*", "*.htm"}));
    EXPECT_EQ(splitMask(";x;"), (Pieces{"", "x", ""}));
    EXPECT_EQ(splitMask(""), Pieces{""});
}

// A mask holds a pattern unless every piece is empty; any piece that matches a name is
// enough, and each that does counts.
TEST(Mask, PiecesAndMatches) {
    struct Case {
        const char* mask;
        bool empty;
        std::size_t matchesOfAHtm; // how many pieces match "a.htm"
    };
    const Case cases[] = {
        {"", true, 0},     {";", true, 0},         {";;;", true, 0},      {"*.htm*", false, 1},
        {";x;", false, 0}, {"a*;*.htm", false, 2}, {"*;;*;b*", false, 2}, {"b*;;A.HTM", false, 1},
    };
    for (const Case& c : cases) {
        const Mask mask(c.mask);
        EXPECT_EQ(mask.empty(), c.empty) << c.mask;
        EXPECT_EQ(mask.matchCount("a.htm"), c.matchesOfAHtm) << c.mask;
        EXPECT_EQ(mask.matches("a.htm"), c.matchesOfAHtm > 0) << c.mask;
    }
}

// "A.htm" and "a.htm" are equal when case is ignored, so the bytes break the tie and "A" comes
// first. Cyrillic names follow the Latin ones, with "а" before "Б" by their case-free order.
TEST(Sort, CaseInsensitiveThenByBytes) {
    std::vector<std::string> names{"b.htm", "A.htm", "a.htm", "Б.htm", "а.htm", "C.htm"};
    sortCaseInsensitive(names);
    EXPECT_EQ(names,
              (std::vector<std::string>{"A.htm", "a.htm", "b.htm", "C.htm", "а.htm", "Б.htm"}));
}

} // namespace
