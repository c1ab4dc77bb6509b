// The list operations the pass relies on.
#include "optimizer/work_list.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> linesOf(WorkList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i)
        lines.emplace_back(list.line(i));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(WorkList, SetTextSplitsLines) {
    WorkList list;
    list.setText("a\r\nb\nc\rd");
    EXPECT_EQ(linesOf(list), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(list.joinedText(), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(WorkList, ReplaceWithOwnBytesAndWithOthers) {
    WorkList list;
    list.setText("  a  \r\nb\r\n");
    list.replace(0, list.line(0).substr(2, 1));
    list.replace(1, "longer than before");
    EXPECT_EQ(linesOf(list), (Lines{"a", "longer than before"}));
    EXPECT_EQ(list.joinedSize(), 3u + 20u);
    EXPECT_EQ(list.joinedText(), "a\r\nlonger than before\r\n");
}

TEST(WorkList, ReplaceWithAnotherLinesBytes) {
    WorkList list;
    list.setText("one\r\ntwo\r\n");
    list.replace(0, list.line(1));
    list.replace(1, "x");
    EXPECT_EQ(linesOf(list), (Lines{"two", "x"}));
}

TEST(WorkList, RemoveMovesLaterLinesUp) {
    WorkList list;
    list.setText("a\nb\nc\n");
    list.remove(1);
    EXPECT_EQ(linesOf(list), (Lines{"a", "c"}));
    EXPECT_THROW(list.remove(2), std::out_of_range);
    list.removeIf([](std::string_view line) { return line == "a"; });
    EXPECT_EQ(list.joinedText(), "c\r\n");
}

TEST(WorkList, EditJoinedTextTakesLinesAnew) {
    WorkList list;
    list.setText(" x \ny");
    list.replace(0, "x");
    list.editJoinedText(
        [](std::string& text) {
            text += "z\r";
            return true;
        },
        WorkList::EditKeeps::AnyShape);
    EXPECT_EQ(linesOf(list), (Lines{"x", "y", "z"}));
}

TEST(WorkList, TakeAndClearLeaveItEmpty) {
    WorkList list;
    list.setText("a\nb");
    EXPECT_EQ(list.takeJoinedText(), "a\r\nb\r\n");
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.joinedText(), "");
    list.setText("c");
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.joinedSize(), 0u);
}

} // namespace

namespace {

// Trim and drop are noted while the list is one text and done at once on a split list;
// both ways must give the same lines.
TEST(WorkList, TrimAndDropBeforeAndAfterSplitting) {
    const std::string text = " a \n\n\t\n b\x01\r\n\xA0";
    for (const bool splitFirst : {false, true}) {
        WorkList list;
        list.setText(text);
        if (splitFirst) {
            EXPECT_EQ(list.count(), 5u);
        }
        list.trimAllLines();
        list.removeBlankLines();
        EXPECT_EQ(list.joinedSize(), 9u);
        EXPECT_EQ(linesOf(list), (Lines{"a", "b", "\xA0"})) << "split first " << splitFirst;
        EXPECT_EQ(list.joinedText(), "a\r\nb\r\n\xA0\r\n");
    }
}

TEST(WorkList, DropWithoutTrimKeepsBlanksOfKeptLines) {
    WorkList list;
    list.setText(" a \n \n");
    list.removeBlankLines();
    EXPECT_EQ(list.joinedText(), " a \r\n");
}

} // namespace
