/*
 * Tests ViewerBehaviour through a fake front end that records each hook it is given as a string,
 * in the order of the calls, so most tests compare the whole recorded sequence with an expected
 * one. Files are written into temporary folders and passed to showFile. The tests cover
 * line-ending handling, the size and line-count labels, a file that cannot be opened, stepping
 * through a fake file list, and word wrap. FakeFileList calls back into the viewer's showFile, so
 * a step records its select call before the file's own calls.
 */
#include "base/errors.h"
#include "support/exclusive_lock.h"
#include "support/temp_folder.h"
#include "window_logic/file_list_steps.h"
#include "window_logic/viewer_behaviour.h"
#include "window_logic/window_texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Calls = std::vector<std::string>;

// A view that lays a wrapped line out in pieces of ten bytes.
constexpr std::size_t wrapWidth = 10;

// A front end that keeps what it is given and records every hook in the order of the calls.
class FakeViewer : public ViewerBehaviour {
  public:
    // Each hook appends exactly one entry, and tests compare whole vectors, so an added or
    // reordered hook call makes them fail.
    Calls calls;
    std::string title;
    std::string size;
    std::string count;
    ViewText text;
    bool wrap = false;
    bool shown = false;

  protected:
    void drawTitle(const std::string& line) override {
        title = line;
        calls.push_back("title " + line);
    }
    void clearText() override {
        text = ViewText();
        calls.push_back("clear");
    }
    void takeText(ViewText taken) override {
        text = std::move(taken);
        calls.push_back("text " + text.bytes());
    }
    std::size_t textLength() const override { return text.length(); }
    // Without wrap this is one per text line; with wrap each line takes as many ten-byte pieces as
    // it needs, and an empty line still takes one.
    std::size_t laidOutLines() const override {
        if (!wrap)
            return text.lineCount();
        std::size_t lines = 0;
        for (std::size_t line = 0; line < text.lineCount(); ++line) {
            const std::size_t length = text.lineEnd(line) - text.lineStart(line);
            // Rounds up by integer division: a 25-byte line gives (25 + 9) / 10 = 3 pieces, and a
            // 5-byte line gives 1.
            lines += length == 0 ? 1 : (length + wrapWidth - 1) / wrapWidth;
        }
        return lines;
    }
    // True for an empty text as well as for one whose last byte is a line feed.
    bool lastLineEmpty() const override { return text.size() == 0 || text.bytes().back() == '\n'; }
    bool wordWrap() const override { return wrap; }
    void setWordWrap(bool on) override {
        wrap = on;
        calls.push_back(on ? "wrap on" : "wrap off");
    }
    void drawSize(const std::string& line) override {
        size = line;
        calls.push_back("size " + line);
    }
    void drawLineCount(const std::string& line) override {
        count = line;
        calls.push_back("count " + line);
    }
    bool isShown() const override { return shown; }
    void showWindow() override {
        shown = true;
        calls.push_back("show");
    }
    void hideWindow() override {
        shown = false;
        calls.push_back("hide");
    }
    void copySelection() override { calls.push_back("copy"); }
    void showMessage(std::string_view line) override {
        calls.push_back("message " + std::string(line));
    }
    void beep() override { calls.push_back("beep"); }
};

// The main window's list as the viewer steps through it: selecting an entry, then the
// show-file command for it.
class FakeFileList : public FileListSteps {
  public:
    // Holds the viewer by reference, so the viewer must outlive the list.
    FakeFileList(FakeViewer& viewer, std::vector<std::string> paths)
        : viewer_(viewer), paths_(std::move(paths)) {}
    int selected = -1;

    int selectedIndex() const override { return selected; }
    int entryCount() const override { return static_cast<int>(paths_.size()); }
    // Records the selection before calling showFile, so a missing file still leaves the selection
    // moved; at() throws std::out_of_range for an index outside the paths.
    void showEntry(int index) override {
        selected = index;
        viewer_.calls.push_back("select " + std::to_string(index));
        viewer_.showFile(paths_.at(static_cast<std::size_t>(index)));
    }

  private:
    FakeViewer& viewer_;
    std::vector<std::string> paths_;
};

TEST(ViewerBehaviour, NoFileAtThePathGivesTheMessageAndTouchesNothing) {
    TempFolder folder;
    ::mkdir(folder.file("sub").c_str(), 0755);
    // An empty path, a missing file and a folder must all give the same single message and leave
    // the window unshown.
    for (const std::string& path : {std::string(), folder.file("gone.htm"), folder.file("sub")}) {
        FakeViewer viewer;
        viewer.showFile(path);
        EXPECT_EQ(viewer.calls, Calls{"message Выбери файл для просмотра !"}) << path;
        EXPECT_FALSE(viewer.shown);
    }
}

TEST(ViewerBehaviour, AFileIsShownWithItsSizeAndLineCount) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
        std::size_t size;
        std::size_t lines;
    };
    // The shown text differs in line endings. CR LF and a lone CR become LF, and LF CR becomes two
    // LFs, giving three lines. The size is the byte count on disk: 4 for "a\r\nb", against 3
    // shown. A trailing CR LF adds no line.
    const Case cases[] = {
        {"empty", "", "", 0, 0},
        {"CR LF", "a\r\nb", "a\nb", 4, 2},
        {"CR LF at the end", "a\r\nb\r\n", "a\nb\n", 6, 2},
        {"a lone LF", "a\nb", "a\nb", 4, 2},
        {"LF CR", "a\n\rb", "a\n\nb", 6, 3},
        {"a lone CR", "a\rb", "a\nb", 4, 2},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.write("a.htm", c.bytes);
        FakeViewer viewer;
        viewer.showFile(path);
        // The title is drawn first and the window is shown last; the count is unwrapped because
        // wrap starts off.
        const Calls expected = {"title Просмотр файла - " + path,
                                "clear",
                                "text " + c.shown,
                                "size " + texts::fileSize(c.size),
                                "count " + texts::lineCount(false, c.lines),
                                "show"};
        EXPECT_EQ(viewer.calls, expected) << c.what;
    }
}

TEST(ViewerBehaviour, AViewerShownStaysWhereItLies) {
    TempFolder folder;
    const std::string path = folder.write("a.htm", "a");
    FakeViewer viewer;
    viewer.shown = true;
    viewer.showFile(path);
    // A window already shown gets no show call, so the count is the last call.
    EXPECT_EQ(viewer.calls.back(), "count " + texts::lineCount(false, 1));
}

// The title and the empty text come before the file is opened; the labels stay those of the
// file shown before, and the window stays as it was.
TEST(ViewerBehaviour, AFileThatCannotBeOpenedLeavesItsTitleAndAnEmptyText) {
    // Runs with the window shown and hidden, checking that a failed open calls neither show nor
    // hide.
    for (const bool shownBefore : {true, false}) {
        TempFolder folder;
        const std::string first = folder.write("a.htm", "first\r\nfile");
        const std::string locked = folder.write("b.htm", "second");
        FakeViewer viewer;
        viewer.showFile(first);
        viewer.shown = shownBefore;
        const std::string size = viewer.size;
        const std::string count = viewer.count;
        viewer.calls.clear();
        // Locks the second file so that opening it fails; the ASSERT stops the test if the lock
        // could not be taken.
        const ExclusiveLock lock(locked);
        ASSERT_TRUE(lock.locked());
        try {
            viewer.showFile(locked);
            ADD_FAILURE() << "a locked file was read";
        } catch (const EFOpenError& error) {
            EXPECT_STREQ(error.what(), ("Cannot open file " + locked).c_str());
        }
        // Only the title and the clear are recorded before the throw; no text, size, count or show
        // follows.
        EXPECT_EQ(viewer.calls, (Calls{"title Просмотр файла - " + locked, "clear"}));
        EXPECT_EQ(viewer.text.size(), 0u);
        EXPECT_EQ(viewer.size, size);
        EXPECT_EQ(viewer.count, count);
        EXPECT_EQ(viewer.shown, shownBefore);
    }
}

TEST(ViewerBehaviour, PreviousAndNextStepThroughTheMainWindowsList) {
    struct Case {
        const char* what;
        int entries;
        int selected;
        bool next;
        Calls calls; // before the file's own
    };
    // At either end, in an empty list, or going back with nothing selected, the viewer beeps.
    // Going forward with nothing selected picks entry 0.
    const Case cases[] = {
        {"next from the first", 3, 0, true, {"select 1"}},
        {"next from the last", 3, 2, true, {"beep"}},
        {"next with none selected", 3, -1, true, {"select 0"}},
        {"next in an empty list", 0, -1, true, {"beep"}},
        {"previous from the last", 3, 2, false, {"select 1"}},
        {"previous from the first", 3, 0, false, {"beep"}},
        {"previous with none selected", 3, -1, false, {"beep"}},
        {"previous in an empty list", 0, -1, false, {"beep"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::string> paths;
        for (int i = 0; i < c.entries; ++i)
            paths.push_back(folder.write(std::to_string(i) + ".htm", "page"));
        FakeViewer viewer;
        FakeFileList list(viewer, paths);
        viewer.setFileList(&list);
        list.selected = c.selected;
        if (c.next)
            viewer.N_NextClick();
        else
            viewer.N_PrevClick();
        // Only the leading calls are compared; the file's own calls follow them.
        ASSERT_GE(viewer.calls.size(), c.calls.size()) << c.what;
        EXPECT_EQ(Calls(viewer.calls.begin(), viewer.calls.begin() + c.calls.size()), c.calls)
            << c.what;
        // A beep must be the only call and must leave the selection as it was; otherwise the title
        // names the newly selected path.
        if (c.calls.front() == "beep") {
            EXPECT_EQ(viewer.calls.size(), 1u) << c.what;
            EXPECT_EQ(list.selected, c.selected) << c.what;
        } else {
            EXPECT_EQ(viewer.title,
                      texts::viewerTitle(paths[static_cast<std::size_t>(list.selected)]))
                << c.what;
        }
    }
}

// The entry is selected before its file is looked at: a file gone meanwhile still moves
// the selection, and then the message comes.
TEST(ViewerBehaviour, TheSelectionMovesBeforeTheFileIsLookedAt) {
    TempFolder folder;
    // The second path is never written, so it does not exist.
    const std::vector<std::string> paths = {folder.write("a.htm", "a"), folder.file("gone.htm")};
    FakeViewer viewer;
    FakeFileList list(viewer, paths);
    viewer.setFileList(&list);
    list.selected = 0;
    viewer.N_NextClick();
    EXPECT_EQ(viewer.calls, (Calls{"select 1", "message Выбери файл для просмотра !"}));
    EXPECT_EQ(list.selected, 1);
}

TEST(ViewerBehaviour, WrapSwitchesAndCountsTheLinesForTheNewMode) {
    TempFolder folder;
    // Wrapped, the 25-byte line takes 3 pieces and "short" 1, giving 4; unwrapped, the count is 2.
    const std::string path = folder.write("a.htm", std::string(25, 'x') + "\r\nshort\r\n");
    FakeViewer viewer;
    viewer.showFile(path);
    const std::string size = viewer.size;
    viewer.calls.clear();
    viewer.N_WrapClick();
    viewer.N_WrapClick();
    const Calls expected = {"wrap on", "count Всего строк с учетом переноса -  4", "wrap off",
                            "count Всего строк без учета переноса -  2"};
    EXPECT_EQ(viewer.calls, expected);
    // Switching wrap redraws only the count; the size label keeps its text.
    EXPECT_EQ(viewer.size, size);
}

TEST(ViewerBehaviour, WrapStaysForTheNextFile) {
    TempFolder folder;
    const std::string path = folder.write("a.htm", std::string(25, 'x'));
    FakeViewer viewer;
    // Wrap is switched on before any file is shown; the next file is counted wrapped, so 25 bytes
    // give 3.
    viewer.N_WrapClick();
    viewer.showFile(path);
    EXPECT_EQ(viewer.count, "Всего строк с учетом переноса -  3");
}

TEST(ViewerBehaviour, CloseHidesAndCopyCopies) {
    FakeViewer viewer;
    viewer.shown = true;
    viewer.N_CopyClick();
    viewer.N_CloseClick();
    // Copy and close only pass through to their hooks.
    EXPECT_EQ(viewer.calls, (Calls{"copy", "hide"}));
}

} // namespace
