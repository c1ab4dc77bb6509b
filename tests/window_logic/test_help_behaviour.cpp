/*
 * Tests HelpBehaviour through a subclass whose hooks only append a text line to a shared list, so
 * each test compares the exact order of hook calls to an expected list. Each test builds a new
 * window, so its list starts empty and holds only the calls of the handlers it ran. The last test
 * checks the compiled-in help text against its source file byte for byte. It also checks that the
 * help text quotes each hint and caption of the main window.
 */
#include "support/temp_folder.h"
#include "window_logic/help_behaviour.h"
#include "window_logic/window_texts.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Each override records its hook's name and argument as one string, so one vector comparison
// checks both which hooks ran and the order they ran in.
class FakeHelpWindow : public HelpBehaviour {
  public:
    // Public so tests can compare it directly; nothing clears it, so it accumulates over the
    // window's whole life.
    Calls calls;

  protected:
    void drawSiteCaption(const std::string& text) override { calls.push_back("caption " + text); }
    void setSiteHint(const std::string& text) override { calls.push_back("site hint " + text); }
    void setMailHint(const std::string& text) override { calls.push_back("mail hint " + text); }
    void openLink(const std::string& target) override { calls.push_back("open " + target); }
    void hideWindow() override { calls.push_back("hide"); }
    void focusHelpText() override { calls.push_back("focus"); }
};

TEST(HelpBehaviour, CreationSetsTheSiteCaptionAndBothHints) {
    FakeHelpWindow window;
    window.FormCreate();
    const Calls expected = {"caption Brisklet.example.org",
                            "site hint Посетить сайт:  Brisklet.example.org",
                            "mail hint Написать мне:  Author@Brisklet.example.org"};
    EXPECT_EQ(window.calls, expected);
}

// The addresses in lower case, the title as it is: both blanks before "ver" unencoded.
TEST(HelpBehaviour, TheLinks) {
    FakeHelpWindow window;
    window.SText_SiteClick();
    window.SText_PostClick();
    const Calls expected = {"open http://brisklet.example.org",
                            "open mailto:author@brisklet.example.org?subject=Brisklet  ver 1.0"};
    EXPECT_EQ(window.calls, expected);
}

TEST(HelpBehaviour, OnlyEscapeHidesTheWindow) {
    struct Case {
        int key;
        Calls calls;
    };
    // Besides Enter and a letter, 27 plus 0x01000000 shows that only the exact value 27 hides the
    // window, not a code that merely contains it in its low bits.
    const Case cases[] = {{27, {"hide"}}, {13, {}}, {'a', {}}, {0x1b + 0x01000000, {}}};
    for (const Case& c : cases) {
        // A new window for each case, so a hide recorded for one key cannot carry over into the
        // next case's expected list.
        FakeHelpWindow window;
        window.FormKeyDown(c.key);
        EXPECT_EQ(window.calls, c.calls) << "key " << c.key;
    }
}

TEST(HelpBehaviour, TheAboutBlockPassesTheFocusOn) {
    FakeHelpWindow window;
    window.Memo2Enter();
    EXPECT_EQ(window.calls, Calls{"focus"});
}

// The text file's lines, the end of the last one not opening a line of its own.
TEST(HelpText, IsTheFileCompiledIn) {
    const std::string file = readBytes(HELP_TEXT_FILE);
    // The ASSERT stops the test on an empty or unterminated file, before back() or the size-1
    // substring below could misread it.
    ASSERT_EQ(file.back(), '\n');
    // The compiled text is the file minus its final newline byte, so a file of 76 lines gives 75
    // newlines plus one, hence the count below.
    EXPECT_EQ(helpText(), std::string_view(file).substr(0, file.size() - 1));
    EXPECT_EQ(std::count(helpText().begin(), helpText().end(), '\n') + 1, 76);
    EXPECT_TRUE(helpText().starts_with("\n\n\n\n\n     "));
    // Each window text must appear wrapped in double quotes, so renaming a hint without updating
    // the help text fails here and names the missing text.
    for (const std::string_view quoted :
         {texts::optimizeAllHint, texts::optimizeOneHint, texts::browserHint, texts::textHint,
          texts::trimCaption, texts::emptyLinesCaption, texts::commentsCaption,
          texts::lineBreaksCaption, texts::previousHint, texts::nextHint, texts::wrapHint,
          texts::closeViewerHint})
        EXPECT_NE(helpText().find("\"" + std::string(quoted) + "\""), std::string_view::npos)
            << quoted;
}

} // namespace
