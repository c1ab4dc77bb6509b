/*
 * Checks how text is split into lines, wrapped into display lines and measured across, against
 * answers the tests work out for themselves. ViewText::fromFileBytes turns raw file bytes into
 * held text, with each CR LF, lone LF or lone CR held as one LF, and gives line starts, ends and
 * the line of a position. DisplayLines wraps that text at a width using CharAdvances, and
 * LinePositions gives the x of a position and the kept point before an x. The table cases use unit
 * widths so breaks can be read off by eye; the random texts use quarter-unit widths so sums are
 * exact and can be compared for equality.
 */
#include "ui/textview/line_positions.h"
#include "ui/textview/line_wrap.h"
#include "window_logic/view_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every character one unit wide, tab stops every four units: widths can be read off the text.
CharAdvances unitAdvances() {
    CharAdvances advances;
    // ofByte holds one width per byte value, so filling it gives every byte, blanks and control
    // bytes included, a width of 1.
    advances.ofByte.fill(1);
    advances.tabStop = 4;
    return advances;
}

// One wrapping case whose expected starts are offsets in the held text, where CR LF is one byte:
// "abcd ef\r\n\r\nxy" is held as "abcd ef\n\nxy", and its starts 0, 5, 8, 9 are a wrap after the
// blank, the line after the first break and the line after the second.
struct WrapCase {
    const char* name;
    const char* text;
    double width;
    std::vector<std::size_t> starts;
};

// For the tab case at width 6: a ends at x 1, the tab jumps to 4, b and c reach 6, the blank goes
// to 7 past the edge but stays, and d starts the next line at byte 5.
const WrapCase wrapCases[] = {
    {"fits", "abc def", 7, {0}},
    {"breaks after the blank", "abc def", 5, {0, 4}},
    {"the blank may pass the edge", "abc def", 3, {0, 4}},
    {"a word wider than the line is cut", "abcdefgh", 3, {0, 3, 6}},
    {"a long word after a short one starts a line", "ab cdefgh", 4, {0, 3, 7}},
    {"runs of blanks stay before the break", "ab     cd", 3, {0, 7}},
    {"leading blanks are a break chance", "   abcdef", 4, {0, 3, 7}},
    {"at least one character per line", "abc", 0.5, {0, 1, 2}},
    {"a tab moves to its stop", "a\tbc de", 6, {0, 5}},
    {"empty text", "", 10, {0}},
    {"each line wraps on its own", "abcd ef\r\n\r\nxy", 5, {0, 5, 8, 9}},
    {"blanks before a line break stay on its line", "ab   \ncd", 3, {0, 6}},
    {"a line break at the end leaves an empty line", "abcd\r", 2, {0, 2, 5}},
};

// Shows CR, LF and tab as backslash escapes, so each failing case prints on one line.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\r'   ? std::string("\\r")
               : c == '\n' ? std::string("\\n")
               : c == '\t' ? std::string("\\t")
                           : std::string(1, c);
    return out;
}

// Collects the start of every display line by asking DisplayLines for each in turn, with the text
// and widths passed along with the line number.
std::vector<std::size_t> startsOf(const DisplayLines& lines, const ViewText& text,
                                  const CharAdvances& advances) {
    std::vector<std::size_t> starts;
    for (std::size_t line = 0; line < lines.count(); ++line)
        starts.push_back(lines.start(text, advances, line));
    return starts;
}

TEST(LineWrap, Table) {
    const CharAdvances advances = unitAdvances();
    for (const WrapCase& c : wrapCases) {
        const ViewText text = ViewText::fromFileBytes(c.text);
        EXPECT_EQ(startsOf(DisplayLines(text, advances, c.width), text, advances), c.starts)
            << c.name << ": \"" << escaped(c.text) << "\" at width " << c.width;
    }
}

TEST(LineWrap, StopsAfterMoreThanMaxLines) {
    const ViewText text = ViewText::fromFileBytes(std::string(100, 'a'));
    // A hundred one-unit letters at width 10 make ten lines; with the limit of 3, wrapping stops
    // once it has a fourth line, so the count is one past the limit rather than ten.
    EXPECT_EQ(DisplayLines(text, unitAdvances(), 10, 3).count(), 4u);
    EXPECT_EQ(DisplayLines(text, unitAdvances(), 10).count(), 10u);
}

CharAdvances unevenAdvances() {
    CharAdvances advances;
    for (int b = 0; b < 256; ++b)
        advances.ofByte[b] = 1 + (b % 7) * 0.25;
    advances.tabStop = 8;
    return advances;
}

// Raw bytes, the held bytes they become, and the length, in which each line break counts two:
// "a\n\rb" is held as "a\n\nb" and has length 1 + 2 + 2 + 1 = 6.
struct BreakCase {
    const char* name;
    std::string raw;
    std::string held;
    std::size_t length;
};

const BreakCase breakCases[] = {
    {"empty", "", "", 0},
    {"CR LF", "a\r\nb", "a\nb", 4},
    {"lone LF", "a\nb", "a\nb", 4},
    {"lone CR", "a\rb", "a\nb", 4},
    {"LF CR is two breaks", "a\n\rb", "a\n\nb", 6},
    {"CR, CR LF, LF", "\r\r\n\n", "\n\n\n", 6},
    {"CR at the end", "ab\r", "ab\n", 4},
    {"CR LF at the end", "ab\r\n", "ab\n", 4},
    {"CR CR LF", "a\r\r\nb", "a\n\nb", 6},
    {"NUL stays", std::string("a\0\r\n\0", 5), std::string("a\0\n\0", 4), 5},
};

TEST(ViewText, EachLineBreakIsHeldAsOneLfAndCountsTwo) {
    for (const BreakCase& c : breakCases) {
        const ViewText text = ViewText::fromFileBytes(c.raw);
        EXPECT_EQ(text.bytes(), c.held) << c.name << ": \"" << escaped(c.raw) << "\"";
        EXPECT_EQ(text.length(), c.length) << c.name;
        // The line count is the number of held LFs plus one, so empty text has one line and a
        // trailing break adds an empty last line.
        EXPECT_EQ(text.lineCount(),
                  static_cast<std::size_t>(std::count(c.held.begin(), c.held.end(), '\n')) + 1)
            << c.name;
    }
}

// Runs of empty lines, short lines and lines longer than a block of the line index, words
// of six letters, each line
// ended by CR LF, a lone CR or a lone LF; gives the raw bytes and the start of every line
// as held.
std::string randomLines(unsigned seed, std::vector<std::size_t>& starts) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> shortLength(1, 200);
    std::uniform_int_distribution<int> longLength(4000, 13000);
    // A lone CR is followed by a CR LF, never by an LF that would join it.
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string raw;
    std::size_t held = 0;
    starts = {0};
    // Makes 3000 lines: half are empty (kinds 0 to 4), four in ten have 1 to 200 bytes and one in
    // ten has 4000 to 13000 bytes. The break cycles CR LF, LF, CR by line number.
    for (int line = 0; line < 3000; ++line) {
        const int k = kind(random);
        const int length = k < 5 ? 0 : k < 9 ? shortLength(random) : longLength(random);
        for (int i = 0; i < length; ++i)
            raw += i % 7 == 6 ? ' ' : static_cast<char>('a' + line % 26);
        raw += breaks[line % 3];
        // Whatever the raw break, it is held as one LF, so each line adds its length plus one. The
        // last start pushed belongs to the empty line after the final break and equals the held
        // size.
        held += static_cast<std::size_t>(length) + 1;
        starts.push_back(held);
    }
    return raw;
}

// Every line start and block boundary with its neighbours, and positions in between.
std::vector<std::size_t> positionsToCheck(std::size_t size,
                                          const std::vector<std::size_t>& starts) {
    std::vector<std::size_t> positions;
    // Steps of 61 bytes give positions at many different offsets within lines and blocks.
    for (std::size_t pos = 0; pos <= size; pos += 61)
        positions.push_back(pos);
    // Adds each line start and each multiple of 4096, with the positions one before and one after,
    // clamped to 0 and size. Duplicates only repeat a check.
    std::vector<std::size_t> edges = starts;
    for (std::size_t block = 0; block <= size; block += 4096)
        edges.push_back(block);
    for (const std::size_t edge : edges)
        for (std::size_t pos = edge == 0 ? 0 : edge - 1; pos <= std::min(edge + 1, size); ++pos)
            positions.push_back(pos);
    return positions;
}

std::size_t lineHolding(const std::vector<std::size_t>& starts, std::size_t pos) {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), pos) -
                                    starts.begin()) -
           1;
}

// Valid UTF-8 is read as UTF-8; anything else, as code page 1251.
TEST(ViewText, ReadsValidUtf8AsUtf8) {
    struct Case {
        const char* name;
        std::string raw;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "a\r\nb", true},
        {"Cyrillic, a dash, four bytes", "\xD0\xB1\xE2\x80\x94\xF0\x9F\x98\x80", true},
        {"the last character of the first plane", "\xEF\xBF\xBF", true},
        {"code page 1251", "\xCF\xF0\xE8\xE2\xE5\xF2", false},
        {"a lone continuation byte", "a\x80", false},
        {"cut short at the end", "a\xE2\x80", false},
        {"cut short by a line break", "\xD0\n\xB1", false},
        {"overlong, two bytes", "\xC1\xBF", false},
        {"overlong, three bytes", "\xE0\x9F\xBF", false},
        {"overlong, four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewText::fromFileBytes(c.raw).isUtf8(), c.utf8) << c.name;
}

TEST(ViewText, FindsEveryLineAndTheLineOfEveryPosition) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::vector<std::size_t> starts;
        const ViewText text = ViewText::fromFileBytes(randomLines(seed, starts));
        // The count of starts (3001) and the held size must match before any position is checked;
        // ASSERT stops the seed at the first mismatch instead of flooding the output.
        ASSERT_EQ(text.lineCount(), starts.size()) << "seed " << seed;
        ASSERT_EQ(text.size(), starts.back()) << "seed " << seed;
        for (const std::size_t pos : positionsToCheck(text.size(), starts))
            ASSERT_EQ(text.lineOf(pos), lineHolding(starts, pos))
                << "seed " << seed << " pos " << pos;
        for (std::size_t line = 0; line < starts.size(); ++line) {
            ASSERT_EQ(text.lineStart(line), starts[line]) << "seed " << seed << " line " << line;
            // A line ends at its held LF, one before the next start; the last line ends at the
            // size.
            const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
            ASSERT_EQ(text.lineEnd(line), end) << "seed " << seed << " line " << line;
        }
    }
}

// A display line after the last kept one, in the middle and at the end of a kept run:
// each is found again by wrapping on from the start of its run, as the whole text was.
TEST(DisplayLines, FindsEveryDisplayLineAndTheLineOfEveryPosition) {
    const CharAdvances advances = unevenAdvances();
    // The text-line starts go unused: positions here are checked against display-line starts.
    std::vector<std::size_t> unused;
    const ViewText text = ViewText::fromFileBytes(randomLines(4, unused));
    const double width = 90;
    std::vector<std::size_t> starts{0};
    // Reference wrapping: wrapEnd gives where a display line from the given start ends. If the
    // byte there is the held LF, the next line starts past it; otherwise the text was wrapped
    // there and the next line starts at that end itself.
    for (std::size_t end = wrapEnd(text.bytes(), 0, advances, width); end < text.size();
         end = wrapEnd(text.bytes(), starts.back(), advances, width))
        starts.push_back(text.bytes()[end] == '\n' ? end + 1 : end);
    const DisplayLines lines(text, advances, width);
    // Makes sure width 90 cuts this text into many display lines, so the comparisons cover more
    // than a few.
    ASSERT_GT(starts.size(), 1000u);
    ASSERT_EQ(startsOf(lines, text, advances), starts);
    for (const std::size_t pos : positionsToCheck(text.size(), starts))
        ASSERT_EQ(lines.lineOf(text, advances, pos), lineHolding(starts, pos)) << "pos " << pos;
}

// Lines of random lengths around the spacing of the kept points, with tabs, so that kept
// points fall at line starts, inside lines and on line breaks.
ViewText randomText(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, 9000);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string raw;
    for (int line = 0; line < 12; ++line) {
        for (int i = length(random); i > 0; --i) {
            const int b = byte(random);
            // CR and LF bytes become tabs, so the only breaks are the CR LF after each line, and
            // the text has 13 lines with the last one empty.
            raw += b == '\r' || b == '\n' ? '\t' : static_cast<char>(b);
        }
        raw += "\r\n";
    }
    return ViewText::fromFileBytes(raw);
}

TEST(LinePositions, XOfEveryPositionIsTheSumFromTheLineStart) {
    const CharAdvances advances = unevenAdvances();
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const ViewText text = randomText(seed);
        const LinePositions positions(text, advances);
        double widest = 0;
        for (std::size_t line = 0; line < text.lineCount(); ++line) {
            double x = 0;
            // x is summed by after, which is given the x so far so that a tab can reach its stop.
            // pos runs up to lineEnd inclusive, so the x of the line's end is checked too, and
            // only bytes before it are added.
            for (std::size_t pos = text.lineStart(line); pos <= text.lineEnd(line); ++pos) {
                ASSERT_EQ(positions.xOf(text, advances, line, pos), x)
                    << "seed " << seed << " line " << line << " pos " << pos;
                if (pos < text.lineEnd(line))
                    x = advances.after(text.bytes(), pos, x);
            }
            // Each line's end x is its width, and widest must be the largest of them.
            widest = std::max(widest, x);
        }
        EXPECT_EQ(positions.widest(), widest) << "seed " << seed;
    }
}

// A kept point inside a character of several bytes stands for the character's end.
TEST(LinePositions, BeforeGivesACharacterStartInUtf8) {
    CharAdvances advances = unitAdvances();
    advances.utf8 = true;
    // Three-byte characters measure 2 and the four-byte one at every seventh place measures 3:
    // 5000 characters in 15715 bytes on one line of width 10715. Kept points can therefore land
    // inside a character.
    advances.setMeasure([](std::string_view bytes) { return bytes.size() == 3 ? 2.0 : 3.0; });
    std::string raw;
    for (int i = 0; i < 5000; ++i)
        raw += i % 7 == 0 ? "\xF0\x9F\x98\x80" : "\xE2\x80\x94";
    const ViewText text = ViewText::fromFileBytes(raw);
    ASSERT_TRUE(text.isUtf8());
    const LinePositions positions(text, advances);
    // Steps of 211 across the line; each point must start a character, lie at or left of x, and
    // agree with both xOf and a plain sum by across from the line start.
    for (double x = 0; x < positions.widest(); x += 211) {
        const LinePositions::Point p = positions.before(text, 0, x);
        EXPECT_TRUE(text.startsCharacter(p.pos)) << x;
        EXPECT_LE(p.x, x);
        EXPECT_EQ(positions.xOf(text, advances, 0, p.pos), p.x) << x;
        EXPECT_EQ(advances.across(text.bytes(), 0, p.pos, 0), p.x) << x;
    }
}

TEST(LinePositions, BeforeGivesAKnownPointAtOrLeftOfX) {
    const CharAdvances advances = unevenAdvances();
    const ViewText text = randomText(7);
    const LinePositions positions(text, advances);
    for (std::size_t line = 0; line < text.lineCount(); ++line) {
        const double width = positions.xOf(text, advances, line, text.lineEnd(line));
        // x starts left of the line, where the only answer is the line start (hence the second
        // choice in the check below), and runs 50 past the end.
        for (double x = -5; x < width + 50; x += 97.5) {
            const LinePositions::Point p = positions.before(text, line, x);
            ASSERT_GE(p.pos, text.lineStart(line)) << "line " << line << " x " << x;
            ASSERT_LE(p.pos, text.lineEnd(line)) << "line " << line << " x " << x;
            ASSERT_EQ(p.x, positions.xOf(text, advances, line, p.pos));
            ASSERT_TRUE(p.x <= x || p.pos == text.lineStart(line)) << "line " << line << " x " << x;
            // The last kept point: walking on from it stays short.
            const std::size_t nextKept = (p.pos / 4096 + 1) * 4096;
            // nextKept is the next multiple of 4096 after p.pos, for example 8192 for 5000. If it
            // is still within the line, its x must pass the target; otherwise before stopped short
            // of a later point it could have returned.
            if (nextKept <= text.lineEnd(line)) {
                ASSERT_GT(positions.xOf(text, advances, line, nextKept), x)
                    << "line " << line << " x " << x;
            }
        }
    }
}

} // namespace
