#include "ui/line_positions.h"
#include "ui/line_wrap.h"
#include "ui/view_text.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Every character one unit wide, tab stops every four units: widths can be read off the text.
CharAdvances unitAdvances() {
    CharAdvances advances;
    advances.ofByte.fill(1);
    advances.tabStop = 4;
    return advances;
}

struct WrapCase {
    const char* name;
    const char* text;
    double width;
    std::vector<std::size_t> starts;
};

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
    {"each line wraps on its own", "abcd ef\r\n\r\nxy", 5, {0, 5, 9, 11}},
};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\r'   ? std::string("\\r")
               : c == '\n' ? std::string("\\n")
               : c == '\t' ? std::string("\\t")
                           : std::string(1, c);
    return out;
}

TEST(LineWrap, Table) {
    const CharAdvances advances = unitAdvances();
    for (const WrapCase& c : wrapCases) {
        const ViewText text = ViewText::fromFileBytes(c.text);
        EXPECT_EQ(displayLineStarts(text, advances, c.width), c.starts)
            << c.name << ": \"" << escaped(c.text) << "\" at width " << c.width;
    }
}

TEST(LineWrap, StopsAfterMoreThanMaxLines) {
    const ViewText text = ViewText::fromFileBytes(std::string(100, 'a'));
    EXPECT_EQ(displayLineStarts(text, unitAdvances(), 10, 3).size(), 4u);
    EXPECT_EQ(displayLineStarts(text, unitAdvances(), 10).size(), 10u);
}

// Lines of random lengths around the spacing of the kept points, with tabs, so that kept
// points fall at line starts, inside lines and on CR LF.
ViewText randomText(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, 9000);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string raw;
    for (int line = 0; line < 12; ++line) {
        for (int i = length(random); i > 0; --i) {
            const int b = byte(random);
            raw += b == '\r' || b == '\n' ? '\t' : static_cast<char>(b);
        }
        raw += "\r\n";
    }
    return ViewText::fromFileBytes(raw);
}

CharAdvances unevenAdvances() {
    CharAdvances advances;
    for (int b = 0; b < 256; ++b)
        advances.ofByte[b] = 1 + (b % 7) * 0.25;
    advances.tabStop = 8;
    return advances;
}

TEST(LinePositions, XOfEveryPositionIsTheSumFromTheLineStart) {
    const CharAdvances advances = unevenAdvances();
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const ViewText text = randomText(seed);
        const LinePositions positions(text, advances);
        double widest = 0;
        for (std::size_t line = 0; line < text.lineCount(); ++line) {
            double x = 0;
            for (std::size_t pos = text.lineStart(line); pos <= text.lineEnd(line); ++pos) {
                ASSERT_EQ(positions.xOf(text, advances, line, pos), x)
                    << "seed " << seed << " line " << line << " pos " << pos;
                if (pos < text.lineEnd(line))
                    x = advances.after(static_cast<unsigned char>(text.bytes()[pos]), x);
            }
            widest = std::max(widest, x);
        }
        EXPECT_EQ(positions.widest(), widest) << "seed " << seed;
    }
}

TEST(LinePositions, BeforeGivesAKnownPointAtOrLeftOfX) {
    const CharAdvances advances = unevenAdvances();
    const ViewText text = randomText(7);
    const LinePositions positions(text, advances);
    for (std::size_t line = 0; line < text.lineCount(); ++line) {
        const double width = positions.xOf(text, advances, line, text.lineEnd(line));
        for (double x = -5; x < width + 50; x += 97.5) {
            const LinePositions::Point p = positions.before(text, line, x);
            ASSERT_GE(p.pos, text.lineStart(line)) << "line " << line << " x " << x;
            ASSERT_LE(p.pos, text.lineEnd(line)) << "line " << line << " x " << x;
            ASSERT_EQ(p.x, positions.xOf(text, advances, line, p.pos));
            ASSERT_TRUE(p.x <= x || p.pos == text.lineStart(line)) << "line " << line << " x " << x;
            // The last kept point: walking on from it stays short.
            const std::size_t nextKept = (p.pos / 4096 + 1) * 4096;
            if (nextKept <= text.lineEnd(line)) {
                ASSERT_GT(positions.xOf(text, advances, line, nextKept), x)
                    << "line " << line << " x " << x;
            }
        }
    }
}

} // namespace
