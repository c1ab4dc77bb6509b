// The list operations the pass relies on, through the interface the pass uses.
#include "optimizer/work_list.h"

#include <gtest/gtest.h>

namespace {

// CR LF, LF and a lone CR each end a line on input, and every line, the last one included, comes
// out ended by the chosen break; "\n" is one empty line, while "" holds no line at all.
TEST(WorkList, SetTextJoinsItsLinesWithTheLineBreak) {
    struct Case {
        std::string text;
        std::string_view lineBreak;
        std::string joined;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd", "\r\n", "a\r\nb\r\nc\r\nd\r\n"},
        {"a\r\nb\nc\rd", "\n", "a\nb\nc\nd\n"},
        {"a\r\nb\n", "\r", "a\rb\r"},
        {"", "\r\n", ""},
        {"\n", "\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        WorkList list;
        list.setText(c.text, c.lineBreak);
        EXPECT_EQ(list.joinedText(), c.joined);
        // Here only the empty text joins back to its own bytes, so only that case counts as
        // loaded.
        EXPECT_EQ(list.isAsLoaded(), c.joined == c.text);
    }
}

TEST(WorkList, TrimAndDropAreDoneInTheJoin) {
    struct Case {
        bool trim;
        bool drop;
        std::string joined;
    };
    const Case cases[] = {
        {true, true, "a\r\nb\x01x\r\n\xA0\r\n"},
        {true, false, "a\r\n\r\n\r\nb\x01x\r\n\xA0\r\n"},
        // Without the trim, a line of blanks goes and a line with blanks keeps them.
        {false, true, " a \r\n b\x01x\x01\r\n\xA0\r\n"},
    };
    for (const Case& c : cases) {
        WorkList list;
        // The trim strips the tab and the \x01 at a line's end but keeps the \x01 inside a line
        // and the \xA0 byte; with no break given, lines join with CR LF.
        list.setText(" a \n\n\t\n b\x01x\x01\r\n\xA0");
        if (c.trim)
            list.trimAllLines();
        if (c.drop)
            list.removeBlankLines();
        EXPECT_EQ(list.joinedText(), c.joined) << c.trim << c.drop;
        EXPECT_FALSE(list.isAsLoaded());
    }
}

// A page is left unwritten only when no step changed it, whatever the sizes say.
TEST(WorkList, AnEditSaysWhetherItChangedTheText) {
    for (const bool changed : {false, true}) {
        WorkList list;
        list.setText("ab\r\n");
        list.trimAllLines();
        // The trim leaves "ab" as it was, so the list stays as loaded until the edit's own return
        // says the text changed.
        list.editJoinedText([&](std::string& text) {
            if (changed)
                text[0] = 'x';
            return changed;
        });
        EXPECT_EQ(list.joinedText(), changed ? "xb\r\n" : "ab\r\n");
        EXPECT_EQ(list.isAsLoaded(), !changed);
    }
}

TEST(WorkList, ReplacedTextKeepsWhatItIsSaidToBe) {
    WorkList list;
    list.setText("<pre>\n a\n</pre>\n", "\n");
    // The flag is taken as the caller states it, whatever the text is.
    list.replaceJoinedText("<pre>\n a\n</pre>\n", true);
    EXPECT_TRUE(list.isAsLoaded());
    list.replaceJoinedText("<pre>\n a\n</pre>", false);
    EXPECT_EQ(list.joinedText(), "<pre>\n a\n</pre>");
    EXPECT_FALSE(list.isAsLoaded());
}

TEST(WorkList, TakeAndClearLeaveItEmpty) {
    WorkList list;
    list.setText("a\nb");
    // Taking hands over the joined text and leaves the list empty.
    EXPECT_EQ(list.takeJoinedText(), "a\r\nb\r\n");
    EXPECT_EQ(list.joinedText(), "");
    list.setText("c");
    list.trimAllLines();
    // Clearing after a step that changed nothing returns the list to its loaded state.
    list.clear();
    EXPECT_EQ(list.joinedText(), "");
    EXPECT_TRUE(list.isAsLoaded());
}

} // namespace
