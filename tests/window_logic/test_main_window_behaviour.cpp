/*
 * Tests MainWindowBehaviour through a subclass that draws nothing: each hook stores what it is
 * given and appends a line to one calls vector, which the viewer shares, so viewer requests
 * interleave in true order. Tests first build a temporary folder of small pages and open the
 * window on it; most use OpenedOn, which then clears the calls so only the action under test is
 * recorded. They then compare the call sequence, the pages' bytes after optimization, the Tag flag
 * seen during batch runs, and the state left behind when an action throws. The page contents are
 * chosen so that the bytes alone reveal how many passes each file got.
 */
#include "base/errors.h"
#include "optimizer/optimize_options.h"
#include "support/temp_folder.h"
#include "window_logic/file_viewer.h"
#include "window_logic/main_window_behaviour.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One pass leaves a blank where the comment was; a second pass trims it away, so the bytes
// tell how many passes a file got.
const std::string page = "  a <!-- x -->\r\n\r\n";
// One pass already drops the leading blanks and the empty line; only the trailing blank left by
// the comment tells it from twoPasses.
const std::string onePass = "a \r\n";
const std::string twoPasses = "a\r\n";

using Calls = std::vector<std::string>;

// Joins with commas and no leading one: {"a.htm","b.htm"} gives "a.htm,b.htm", and an empty list
// gives "", so the recorded call is "names " with its trailing blank.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ",") + name;
    return out;
}

// The viewer as the main window sees it: the paths it is asked to show.
class RecordingViewer : public FileViewer {
  public:
    // Keeps a reference, so the vector must outlive the viewer; in FakeMainWindow calls is
    // declared before viewer and so is built first.
    explicit RecordingViewer(Calls& calls) : calls_(calls) {}
    void showFile(const std::string& path) override { calls_.push_back("view " + path); }

  private:
    Calls& calls_;
};

// A front end that draws nothing: it keeps what it is given, the file list's cursor and
// selection as a list box keeps them, and records every hook in the order of the calls.
class FakeMainWindow : public MainWindowBehaviour {
  public:
    explicit FakeMainWindow(std::vector<Drive> drives = {})
        : MainWindowBehaviour(std::move(drives)) {
        // Runs in the constructor body, after the members are built, so the pointer handed over is
        // to a constructed viewer.
        setViewer(&viewer);
    }

    // Mutable because checkedOptions is a const hook yet must record its call.
    mutable Calls calls;
    RecordingViewer viewer{calls};
    std::string path;
    std::string count;
    std::vector<std::string> names;
    // These -1 values mean nothing highlighted, no drive drawn and no cursor, matching what the
    // hooks report before any draw.
    int highlighted = -1;
    int drive = -1;
    int cursor = -1;
    bool selected = false;
    OptimizeOptions options;

    // The user's click on an entry.
    void click(int entry) {
        cursor = entry;
        selected = true;
    }

  protected:
    void drawPath(const std::string& folder) override {
        path = folder;
        calls.push_back("path " + folder);
    }
    void drawCount(const std::string& text) override {
        count = text;
        calls.push_back("count " + text);
    }
    // Refilling the list drops the cursor and selection, as a list box does; this is why a reread
    // at the end of a batch leaves SelectedFile empty.
    void drawFileNames(const std::vector<std::string>& shown) override {
        names = shown;
        cursor = -1;
        selected = false;
        calls.push_back("names " + joined(shown));
    }
    void drawFolderLines(const std::vector<FolderLine>& lines, int line) override {
        highlighted = line;
        calls.push_back("lines " + std::to_string(lines.size()) + " at " + std::to_string(line));
    }
    void drawDrive(int index) override {
        drive = index;
        calls.push_back("drive " + std::to_string(index));
    }
    int fileListCursor() const override { return cursor; }
    // Reports the cursor's entry as selected even when the cursor lies past the entries, so the
    // range check is left to the behaviour under test.
    bool fileEntrySelected(int index) const override { return selected && index == cursor; }
    void selectFileEntry(int index) override {
        click(index);
        calls.push_back("select " + std::to_string(index));
    }
    int highlightedFolderLine() const override { return highlighted; }
    // Read once by every pass, as it starts: which file it is for, and the batch flag then.
    OptimizeOptions checkedOptions() const override {
        calls.push_back("ticks " + std::filesystem::path(SelectedFile()).filename().string() +
                        " tag " + std::to_string(Tag));
        return options;
    }
    // Records Tag with each toggle, so the sequence shows the batch flag already up when the parts
    // are disabled and still up when they are enabled.
    void setPartsEnabled(bool enabled) override {
        calls.push_back(std::string(enabled ? "enable" : "disable") + " tag " +
                        std::to_string(Tag));
    }
    void showMessage(std::string_view text) override {
        calls.push_back("message " + std::string(text));
    }
    void openWithDesktop(const std::string& file) override { calls.push_back("desktop " + file); }
    void showHelpWindow() override { calls.push_back("help"); }
    void closeWindow() override { calls.push_back("close"); }
};

// The window opened on a folder of pages, its calls so far forgotten.
struct OpenedOn {
    // Every page gets the same content, so any later difference in bytes comes from the action
    // under test alone.
    explicit OpenedOn(const std::vector<std::string>& pages) {
        for (const std::string& name : pages)
            folder.write(name, page);
        window.openFolder(folder.path());
        window.calls.clear();
    }
    // Declared before window, so the window is destroyed first and the folder's files are removed
    // only afterwards.
    TempFolder folder;
    FakeMainWindow window;
};

// Switches the process's working folder and restores it on destruction, so an ASSERT that returns
// early still puts it back for later tests.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }

  private:
    std::filesystem::path before_;
};

TEST(MainWindowBehaviour, CreationShowsTheWorkingFolderAndSelectsItsFirstFile) {
    struct Case {
        std::vector<std::string> pages;
        Calls calls;
    };
    // Names come sorted although written b then a; "drive -1" because no drives were given;
    // "select 0" appears only when a file exists. Lines, path and count carry temporary paths or
    // whole texts, so only each call's beginning is compared.
    const Case cases[] = {
        {{"b.htm", "a.htm"},
         {"names a.htm,b.htm", "lines ", "drive -1", "path ", "count Всего 2 файлов", "select 0"}},
        {{}, {"names ", "lines ", "drive -1", "path ", "count Всего 0 файлов"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const std::string& name : c.pages)
            folder.write(name, page);
        const WorkingFolder working(folder.path());
        FakeMainWindow window;
        window.FormCreate();
        // Checked with ASSERT so the indexed loop below never reads past the shorter vector.
        ASSERT_EQ(window.calls.size(), c.calls.size());
        for (std::size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(window.calls[i].rfind(c.calls[i], 0), 0u) << window.calls[i];
        EXPECT_EQ(window.path, folder.path());
        EXPECT_EQ(window.SelectedFile(), c.pages.empty() ? "" : folder.file("a.htm"));
        EXPECT_EQ(window.Tag, 0);
    }
}

TEST(MainWindowBehaviour, SelectedFileIsTheSelectedEntryInItsFolder) {
    struct Case {
        const char* what;
        int cursor;
        bool selected;
        const char* expected;
    };
    // A cursor of 2 over two entries, even marked selected, must give an empty path.
    const Case cases[] = {
        {"no cursor", -1, false, ""},
        {"the cursor on an entry not selected", 1, false, ""},
        {"a cursor past the entries", 2, true, ""},
        {"the first entry", 0, true, "a.htm"},
        {"the second entry", 1, true, "b.htm"},
    };
    OpenedOn opened({"a.htm", "b.htm"});
    FakeMainWindow& window = opened.window;
    for (const Case& c : cases) {
        window.cursor = c.cursor;
        window.selected = c.selected;
        const std::string expected = *c.expected ? opened.folder.file(c.expected) : "";
        EXPECT_EQ(window.SelectedFile(), expected) << c.what;
    }
}

// A root ends in its separator; no second one is put after it.
TEST(MainWindowBehaviour, SelectedFileInTheRootHasOneSeparator) {
    FakeMainWindow window;
    // The reader ignores the folder and mask and returns one name, so the root can be opened
    // without depending on its real contents.
    window.fileList().setReader(
        [](const Folder&, std::string_view) { return std::vector<std::string>{"index.htm"}; });
    window.openFolder("/");
    window.click(0);
    EXPECT_EQ(window.SelectedFile(), "/index.htm");
}

TEST(MainWindowBehaviour, OneClickWithNothingSelectedAsksForAFileAndTouchesNothing) {
    OpenedOn opened({"a.htm"});
    // The inode is compared as well as the bytes, so replacing the file with a new one holding the
    // same bytes would still fail.
    const struct stat before = fileStatus(opened.folder.file("a.htm"));
    opened.window.TBut_OneClick();
    EXPECT_EQ(opened.window.calls, Calls{"message Выбери файл для оптимизации !"});
    EXPECT_EQ(readBytes(opened.folder.file("a.htm")), page);
    EXPECT_EQ(fileStatus(opened.folder.file("a.htm")).st_ino, before.st_ino);
}

TEST(MainWindowBehaviour, OneClickOptimizesTheSelectedFileWithTheTicks) {
    struct Case {
        const char* what;
        bool lineBreaks;
        std::string expected;
    };
    // "  x\r\n\r\ny\r\n" loses its leading blanks and empty line by default; with line breaks
    // ticked, the two lines are also joined into "xy\r\n".
    const Case cases[] = {
        {"defaults", false, "x\r\ny\r\n"},
        {"lines joined", true, "xy\r\n"},
    };
    for (const Case& c : cases) {
        OpenedOn opened({"a.htm", "b.htm"});
        opened.folder.write("b.htm", "  x\r\n\r\ny\r\n");
        opened.window.options.lineBreaks = c.lineBreaks;
        opened.window.click(1);
        opened.window.TBut_OneClick();
        EXPECT_EQ(readBytes(opened.folder.file("a.htm")), page) << c.what;
        EXPECT_EQ(readBytes(opened.folder.file("b.htm")), c.expected) << c.what;
        // Exactly one options read, for b.htm, with Tag 0 and no select: a single optimization
        // does not move the selection.
        EXPECT_EQ(opened.window.calls, Calls{"ticks b.htm tag 0"}) << c.what;
    }
}

// The entry stays selected after its file is deleted, so the pass starts and reads the ticks
// before finding the file gone.
TEST(MainWindowBehaviour, OneClickOnAFileGoneAsksForAFile) {
    OpenedOn opened({"a.htm"});
    std::filesystem::remove(opened.folder.file("a.htm"));
    opened.window.click(0);
    opened.window.TBut_OneClick();
    EXPECT_EQ(opened.window.calls,
              (Calls{"ticks a.htm tag 0", "message Выбери файл для оптимизации !"}));
}

TEST(MainWindowBehaviour, AllOnAnEmptyListGivesTheMessageAndNothingElse) {
    OpenedOn opened({});
    // The text file does not match the mask, so the list stays empty; no disable is recorded and
    // Tag never rises.
    opened.folder.write("leftover.txt", "x");
    opened.window.TBut_AllClick();
    EXPECT_EQ(opened.window.calls, Calls{"message Папка не содержит файлов !"});
    EXPECT_EQ(opened.window.Tag, 0);
}

// Every file in list order while it is the selected entry, the flag up and the parts
// disabled meanwhile; then the parts enabled, the flag put down and the list read again,
// with none selected and the count label as it was.
TEST(MainWindowBehaviour, AllRunsEveryFileInOrderThenTheClosingSteps) {
    OpenedOn opened({"c.htm", "a.htm", "b.htm"});
    FakeMainWindow& window = opened.window;
    const std::string countBefore = window.count;
    window.TBut_AllClick();
    // Written c, a, b but run in sorted list order; entry 0 is selected once before the per-file
    // selections begin, and the final names call is the reread.
    const Calls expected = {"disable tag 1", "select 0",
                            "select 0",      "ticks a.htm tag 1",
                            "select 1",      "ticks b.htm tag 1",
                            "select 2",      "ticks c.htm tag 1",
                            "enable tag 1",  "names a.htm,b.htm,c.htm"};
    EXPECT_EQ(window.calls, expected);
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        EXPECT_EQ(readBytes(opened.folder.file(name)), onePass) << name;
    EXPECT_EQ(window.Tag, 0);
    EXPECT_EQ(window.SelectedFile(), "");
    // Only a change of folder rewrites the count, so the reread leaves it unchanged.
    EXPECT_EQ(window.count, countBefore);
}

TEST(MainWindowBehaviour, AllPassesOverAFileGoneWithoutAWord) {
    OpenedOn opened({"a.htm", "b.htm", "c.htm"});
    std::filesystem::remove(opened.folder.file("b.htm"));
    opened.window.TBut_AllClick();
    // Checks only that no call starts with "message"; the other calls may differ from a full run.
    for (const std::string& call : opened.window.calls)
        EXPECT_EQ(call.rfind("message", 0), std::string::npos) << call;
    EXPECT_EQ(readBytes(opened.folder.file("a.htm")), onePass);
    EXPECT_EQ(readBytes(opened.folder.file("c.htm")), onePass);
    EXPECT_EQ(opened.window.names, (std::vector<std::string>{"a.htm", "c.htm"}));
}

// The first error ends the run: the pages before it have their new content, the ones after
// it are untouched, and the closing steps have run before the error leaves the handler.
TEST(MainWindowBehaviour, AllStopsAtTheFirstErrorAfterItsClosingSteps) {
    OpenedOn opened({"a.htm", "b.htm", "c.htm"});
    FakeMainWindow& window = opened.window;
    ::chmod(opened.folder.file("b.htm").c_str(), 0444);
    try {
        window.TBut_AllClick();
        ADD_FAILURE() << "the run went past a read-only file";
    } catch (const EFCreateError& error) {
        EXPECT_STREQ(error.what(), ("Cannot create file " + opened.folder.file("b.htm")).c_str());
    }
    // No select 2 or read of c.htm: the run stops at b, yet enable and the reread are recorded
    // before the exception reaches the test.
    const Calls expected = {
        "disable tag 1", "select 0",          "select 0",     "ticks a.htm tag 1",
        "select 1",      "ticks b.htm tag 1", "enable tag 1", "names a.htm,b.htm,c.htm"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(readBytes(opened.folder.file("a.htm")), onePass);
    EXPECT_EQ(readBytes(opened.folder.file("b.htm")), page);
    EXPECT_EQ(readBytes(opened.folder.file("c.htm")), page);
    EXPECT_EQ(window.Tag, 0);
    EXPECT_EQ(window.SelectedFile(), "");
}

// The folder removed before the run: each page is passed over as gone, and the closing
// steps' reading of the list fails after the parts are enabled and the flag is down, with
// the old entries kept.
TEST(MainWindowBehaviour, AllOnARemovedFolderEndsWithItsErrorAndTheOldEntries) {
    // The folder is made inside another temporary one, so the test can remove it while cleanup
    // still belongs to the parent.
    TempFolder parent;
    const std::string path = parent.path() + "/gone";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    writeBytes(path + "/a.htm", page);
    FakeMainWindow window;
    window.openFolder(path);
    window.calls.clear();
    std::filesystem::remove_all(path);
    try {
        window.TBut_AllClick();
        ADD_FAILURE() << "the removed folder was read";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    // No names call follows enable because the reread throws, which is why the window still holds
    // the old single entry.
    const Calls expected = {"disable tag 1", "select 0", "select 0", "ticks a.htm tag 1",
                            "enable tag 1"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(window.Tag, 0);
    EXPECT_EQ(window.names, std::vector<std::string>{"a.htm"});
}

TEST(MainWindowBehaviour, AFileListedTwiceGetsTwoPasses) {
    OpenedOn opened({"a.htm"});
    // Both patterns match a.htm, so it is listed twice and, as its bytes show, optimized twice.
    opened.window.Edit_MaskChange("a*;*.htm");
    opened.window.TBut_AllClick();
    EXPECT_EQ(readBytes(opened.folder.file("a.htm")), twoPasses);
}

TEST(MainWindowBehaviour, AMaskChangeReadsAgainOnlyWhenTheTextDiffers) {
    struct Case {
        const char* mask;
        Calls calls;
    };
    // "*.htm*" is the text the mask already had, so nothing is read again; an empty mask lists
    // nothing and records "names ".
    const Case cases[] = {
        {"*.htm*", {}},
        {"*.txt", {"names n.txt"}},
        {"", {"names "}},
    };
    for (const Case& c : cases) {
        OpenedOn opened({"a.htm"});
        opened.folder.write("n.txt", "x");
        opened.window.Edit_MaskChange(c.mask);
        EXPECT_EQ(opened.window.calls, c.calls) << c.mask;
    }
}

// Only a change of folder writes the count label.
TEST(MainWindowBehaviour, TheCountKeepsItsNumberUntilTheFolderChanges) {
    OpenedOn opened({"a.htm", "b.htm"});
    FakeMainWindow& window = opened.window;
    opened.folder.write("n.txt", "x");
    // The list changes to the text file but the count keeps the folder's earlier figure of 2.
    window.Edit_MaskChange("*.txt");
    EXPECT_EQ(window.names, std::vector<std::string>{"n.txt"});
    EXPECT_EQ(window.count, "Всего 2 файлов");
    // Reopening the same folder rewrites the count from the current list: one entry under the text
    // mask, hence 1.
    window.openFolder(opened.folder.path());
    EXPECT_EQ(window.count, "Всего 1 файлов");
}

TEST(MainWindowBehaviour, AFailedOpeningLeavesEverythingAsItWas) {
    OpenedOn opened({"a.htm"});
    FakeMainWindow& window = opened.window;
    window.click(0);
    // Opening a path that does not exist throws before any hook runs, so folder, list and
    // selection keep their earlier values.
    EXPECT_THROW(window.openFolder(opened.folder.file("gone")), EInOutError);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(window.folderList().folder(), opened.folder.path());
    EXPECT_EQ(window.fileList().names(), std::vector<std::string>{"a.htm"});
    EXPECT_EQ(window.SelectedFile(), opened.folder.file("a.htm"));
}

TEST(MainWindowBehaviour, OpeningAFolderLine) {
    TempFolder top;
    ::mkdir(top.file("site").c_str(), 0755);
    ::mkdir(top.file("site/sub").c_str(), 0755);
    FakeMainWindow window;
    window.openFolder(top.file("site"));
    // The parent's line lies just above the current folder's and the subfolder's just below, as
    // the cases below rely on.
    const int current = window.folderList().currentLine();
    struct Case {
        const char* what;
        int line;
        std::string opens; // empty: nothing happens
    };
    const Case cases[] = {
        {"the current folder's line", current, ""},
        {"no line", -1, ""},
        {"the subfolder", current + 1, top.file("site/sub")},
        {"the parent", current - 1, top.path()},
    };
    for (const Case& c : cases) {
        // Each case starts from the same folder, since an earlier case may have opened another
        // one.
        window.openFolder(top.file("site"));
        window.calls.clear();
        window.openFolderLine(c.line);
        EXPECT_EQ(window.folderList().folder(), c.opens.empty() ? top.file("site") : c.opens)
            << c.what;
        // Calls are recorded exactly when a folder opens; the current line and -1 change nothing.
        EXPECT_EQ(window.calls.empty(), c.opens.empty()) << c.what;
    }
}

class DriveChoice : public ::testing::Test {
  protected:
    // Drive 0's folder is one, and one/site is opened, so drive 0 is the one shown at the start.
    DriveChoice() {
        for (const char* sub : {"one", "one/site", "two", "two/deep"})
            ::mkdir(top.file(sub).c_str(), 0755);
        window.openFolder(top.file("one/site"));
        window.calls.clear();
    }
    TempFolder top;
    // Initialized after top, which is declared first, so the drive paths come from an existing
    // temporary folder.
    FakeMainWindow window{{{top.file("one"), "one [a]", DriveKind::Fixed},
                           {top.file("two"), "two [b]", DriveKind::Fixed}}};
};

TEST_F(DriveChoice, TheDriveShownDoesNothing) {
    EXPECT_EQ(window.drive, 0);
    window.chooseDrive(0);
    EXPECT_TRUE(window.calls.empty());
}

// Each drive remembers its last folder: back on drive 0 the window opens one/site again, and drive
// 1 then opens two/deep, not its root.
TEST_F(DriveChoice, AnotherDriveOpensItsCurrentFolder) {
    window.chooseDrive(1);
    EXPECT_EQ(window.calls.front(), "drive 1");
    EXPECT_EQ(window.path, top.file("two"));
    window.openFolder(top.file("two/deep"));
    window.chooseDrive(0);
    EXPECT_EQ(window.path, top.file("one/site"));
    EXPECT_EQ(window.drive, 0);
    window.chooseDrive(1);
    EXPECT_EQ(window.path, top.file("two/deep"));
}

// With drive 1's folder gone, the drive is still drawn and shown, the exception escapes, and the
// path stays on the old folder.
TEST_F(DriveChoice, ADriveThatCannotBeEnteredStaysShown) {
    std::filesystem::remove(top.file("two/deep"));
    std::filesystem::remove(top.file("two"));
    EXPECT_THROW(window.chooseDrive(1), EInOutError);
    EXPECT_EQ(window.calls, Calls{"drive 1"});
    EXPECT_EQ(window.driveList().shown(), 1);
    EXPECT_EQ(window.path, top.file("one/site"));
}

TEST(MainWindowBehaviour, TheSmallerCommands) {
    struct Case {
        const char* what;
        std::function<void(FakeMainWindow&)> command;
        Calls calls;
    };
    // With nothing selected, the browser and viewer still receive an empty path; Escape closes the
    // window, while Enter and a non-ASCII letter do nothing.
    const Case cases[] = {
        {"browser with nothing selected",
         [](FakeMainWindow& w) { w.TBut_BrauzClick(); },
         {"desktop "}},
        {"help", [](FakeMainWindow& w) { w.TBut_HelpClick(); }, {"help"}},
        {"close", [](FakeMainWindow& w) { w.TBut_CloseClick(); }, {"close"}},
        {"Escape", [](FakeMainWindow& w) { w.FormKeyPress(27); }, {"close"}},
        {"Enter", [](FakeMainWindow& w) { w.FormKeyPress(13); }, {}},
        {"a letter", [](FakeMainWindow& w) { w.FormKeyPress(U'ж'); }, {}},
        {"text with nothing selected", [](FakeMainWindow& w) { w.TBut_TextClick(); }, {"view "}},
    };
    for (const Case& c : cases) {
        OpenedOn opened({"a.htm"});
        c.command(opened.window);
        EXPECT_EQ(opened.window.calls, c.calls) << c.what;
    }
}

TEST(MainWindowBehaviour, TheBrowserAndTheViewerTakeTheSelectedFile) {
    OpenedOn opened({"a.htm"});
    opened.window.click(0);
    opened.window.TBut_BrauzClick();
    opened.window.TBut_TextClick();
    const std::string path = opened.folder.file("a.htm");
    EXPECT_EQ(opened.window.calls, (Calls{"desktop " + path, "view " + path}));
}

// The viewer's steps: the entry is selected before the viewer is asked for its file.
TEST(MainWindowBehaviour, ShowingAnEntrySelectsItFirst) {
    // Opening leaves no entry selected, since refilling the list clears the selection, hence -1
    // before showEntry.
    OpenedOn opened({"a.htm", "b.htm"});
    FakeMainWindow& window = opened.window;
    EXPECT_EQ(window.entryCount(), 2);
    EXPECT_EQ(window.selectedIndex(), -1);
    window.showEntry(1);
    EXPECT_EQ(window.calls, (Calls{"select 1", "view " + opened.folder.file("b.htm")}));
    EXPECT_EQ(window.selectedIndex(), 1);
}

} // namespace
