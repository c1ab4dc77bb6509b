/*
 * Tests the label texts and three list helpers. FileList reads a folder's names through a mask and
 * a replaceable reader. FolderList builds lines from the root down to the opened folder, then its
 * subfolders, and keeps the FileList on the same folder. DriveList remembers the last folder
 * opened on each drive. Tests swap the reader with setReader to count readings or to throw EACCES.
 * The failure tests check that names, folder and lines stay as they were.
 */
#include "base/errors.h"
#include "platform/folder_path.h"
#include "support/temp_folder.h"
#include "window_logic/drive_list.h"
#include "window_logic/file_list.h"
#include "window_logic/folder_list.h"
#include "window_logic/window_texts.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = FolderLine::Kind;

// The file count keeps the same wording for any number, and the size text ends with trailing
// spaces.
TEST(WindowTexts, NumbersStandInTheirPlaces) {
    struct Case {
        std::string made;
        std::string expected;
    };
    const Case cases[] = {
        {texts::fileCount(0), "Всего 0 файлов"},
        {texts::fileCount(1), "Всего 1 файлов"},
        {texts::fileCount(12345), "Всего 12345 файлов"},
        {texts::viewerTitle("/p/a.htm"), "Просмотр файла - /p/a.htm"},
        {texts::fileSize(0), "Размер файла -  0 Байт.    "},
        {texts::fileSize(1234), "Размер файла -  1234 Байт.    "},
        {texts::lineCount(false, 3), "Всего строк без учета переноса -  3"},
        {texts::lineCount(true, 10), "Всего строк с учетом переноса -  10"},
        {texts::siteHint(), "Посетить сайт:  Brisklet.example.org"},
        {texts::mailHint(), "Написать мне:  Author@Brisklet.example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

TEST(FileList, ReadsTheFolderWithItsMask) {
    TempFolder folder;
    for (const char* name : {"b.htm", "A.html", "c.txt", ".hidden.htm"})
        folder.write(name, "x");
    FileList files;
    EXPECT_EQ(files.folder(), "");
    EXPECT_EQ(files.mask(), "*.htm*");
    files.setFolder(openFolder(folder.path()));
    EXPECT_EQ(files.folder(), folder.path());
    // The default mask takes .htm and .html but not .txt, leaves out the dot-prefixed name and
    // sorts without regard to case, so "A.html" comes before "b.htm".
    EXPECT_EQ(files.names(), (std::vector<std::string>{"A.html", "b.htm"}));
    EXPECT_EQ(files.count(), 2);
}

// A new mask reads the folder again only when it differs from the one in use, exactly.
TEST(FileList, AMaskReadsAgainOnlyWhenItsTextDiffers) {
    struct Case {
        const char* mask;
        bool readAgain;
        std::vector<std::string> names;
    };
    // The mask text is compared exactly. The same text does not read again, but "*.HTM*" does,
    // giving the same names. An empty mask reads and finds nothing. "a*;*.htm" lists a.htm once
    // for each pattern it matches.
    const Case cases[] = {
        {"*.htm*", false, {"a.htm"}},
        {"*.HTM*", true, {"a.htm"}},
        {"*.txt", true, {"n.txt"}},
        {"", true, {}},
        {"a*;*.htm", true, {"a.htm", "a.htm"}},
    };
    TempFolder folder;
    folder.write("a.htm", "x");
    folder.write("n.txt", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        FileList files;
        int readings = 0;
        // Counts the readings: setFolder makes one, so a second means setMask read the folder
        // again.
        files.setReader([&](const Folder& held, std::string_view mask) {
            ++readings;
            return listMatchingFiles(held, mask);
        });
        files.setFolder(openFolder(folder.path()));
        EXPECT_EQ(files.setMask(c.mask), c.readAgain);
        EXPECT_EQ(readings, c.readAgain ? 2 : 1);
        EXPECT_EQ(files.names(), c.names);
        // The new mask is kept whether or not it caused a reading.
        EXPECT_EQ(files.mask(), c.mask);
    }
}

TEST(FileList, AMaskBeforeAnyFolderIsKeptForTheFirstReading) {
    TempFolder folder;
    folder.write("a.htm", "x");
    folder.write("n.txt", "x");
    FileList files;
    // With no folder set there is nothing to read, so setMask returns false and keeps the mask for
    // the first setFolder.
    EXPECT_FALSE(files.setMask("*.txt"));
    files.setFolder(openFolder(folder.path()));
    EXPECT_EQ(files.names(), std::vector<std::string>{"n.txt"});
}

TEST(FileList, AFailedReadingKeepsTheOldNames) {
    TempFolder folder;
    folder.write("a.htm", "x");
    FileList files;
    files.setFolder(openFolder(folder.path()));
    files.setReader([](const Folder&, std::string_view) -> std::vector<std::string> {
        throw EInOutError::fromErrno(EACCES);
    });
    EXPECT_THROW(files.reread(), EInOutError);
    EXPECT_THROW(files.setMask("*.txt"), EInOutError);
    // openFolder on the root succeeds; the throw comes from the reader inside setFolder.
    EXPECT_THROW(files.setFolder(openFolder("/")), EInOutError);
    EXPECT_EQ(files.names(), std::vector<std::string>{"a.htm"});
    EXPECT_EQ(files.folder(), folder.path());
    // The names and folder stay as before the failures, but the mask given to the failed setMask
    // is kept.
    EXPECT_EQ(files.mask(), "*.txt");
}

// The folder held open is removed: it would still read, empty. Its reading fails as
// entering a folder that is not there fails, with the names it last read kept.
TEST(FileList, AFolderRemovedFailsItsReadingAndKeepsTheOldNames) {
    TempFolder parent;
    const std::string path = parent.path() + "/gone";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    writeBytes(path + "/a.htm", "x");
    FileList files;
    // The folder is opened while it exists, then emptied and removed while still held.
    files.setFolder(openFolder(path));
    ASSERT_EQ(::unlink((path + "/a.htm").c_str()), 0);
    ASSERT_EQ(::rmdir(path.c_str()), 0);
    struct Case {
        const char* reading;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"a new mask", [&] { files.setMask("*.htm"); }},
        {"the batch run's end", [&] { files.reread(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        try {
            c.read();
            ADD_FAILURE() << "a removed folder was read";
        } catch (const EInOutError& error) {
            // The error text is the one given for entering a folder that is not there.
            EXPECT_STREQ(error.what(), "Invalid filename");
        }
        EXPECT_EQ(files.names(), std::vector<std::string>{"a.htm"});
    }
}

// Builds site with the subfolders Beta, alpha and .hidden, a deeper Beta/x, and one file,
// index.htm. files is declared before folders, so it is constructed first and folders can take it
// by reference.
class FolderListTest : public ::testing::Test {
  protected:
    FolderListTest() {
        for (const char* sub : {"site", "site/Beta", "site/alpha", "site/.hidden", "site/Beta/x"})
            ::mkdir(top.file(sub).c_str(), 0755);
        top.write("site/index.htm", "x");
    }
    TempFolder top;
    FileList files;
    FolderList folders{files};
};

TEST_F(FolderListTest, LinesRunFromTheRootToTheFolderThenItsSubfolders) {
    const std::string site = top.file("site");
    folders.open(site);
    EXPECT_EQ(folders.folder(), site);
    EXPECT_EQ(files.folder(), site);
    EXPECT_EQ(files.names(), std::vector<std::string>{"index.htm"});

    const std::vector<FolderLevel> chain = folderChain(site);
    const int depth = static_cast<int>(chain.size());
    const std::vector<FolderLine>& lines = folders.lines();
    // Besides the chain, only the two direct subfolders alpha and Beta appear; .hidden and Beta/x
    // do not.
    ASSERT_EQ(lines.size(), chain.size() + 2);
    for (int level = 0; level < depth; ++level) {
        const FolderLine& line = lines[static_cast<std::size_t>(level)];
        EXPECT_EQ(line.path, chain[static_cast<std::size_t>(level)].path);
        EXPECT_EQ(line.name, chain[static_cast<std::size_t>(level)].name);
        // Each line's level equals its index; the last chain entry is Current and the ones above
        // it are Ancestor.
        EXPECT_EQ(line.kind, level + 1 == depth ? Kind::Current : Kind::Ancestor);
        EXPECT_EQ(line.level, level);
    }
    EXPECT_EQ(lines.front().name, "/");
    EXPECT_EQ(folders.currentLine(), depth - 1);
    // Sorted without regard to case; the hidden one left out.
    const FolderLine& alpha = lines[chain.size()];
    const FolderLine& beta = lines[chain.size() + 1];
    EXPECT_EQ(alpha.name, "alpha");
    EXPECT_EQ(alpha.path, site + "/alpha");
    EXPECT_EQ(beta.name, "Beta");
    for (const FolderLine* line : {&alpha, &beta}) {
        EXPECT_EQ(line->kind, Kind::Subfolder);
        // Subfolders sit one level below the current folder.
        EXPECT_EQ(line->level, depth);
    }
}

TEST_F(FolderListTest, EveryLineButTheCurrentOpensAnotherFolder) {
    folders.open(top.file("site"));
    const int lines = static_cast<int>(folders.lines().size());
    // Runs from -1 to one past the end, so indexes out of range must also give false.
    for (int line = -1; line <= lines; ++line)
        EXPECT_EQ(folders.opensAnotherFolder(line),
                  line >= 0 && line < lines && line != folders.currentLine())
            << "line " << line;
}

TEST_F(FolderListTest, TheRootIsItsOwnCurrentLine) {
    // The reader is replaced so that the root's files are not read from the real disk.
    files.setReader([](const Folder&, std::string_view) { return std::vector<std::string>{}; });
    folders.open("/");
    EXPECT_EQ(folders.folder(), "/");
    EXPECT_EQ(folders.currentLine(), 0);
    EXPECT_EQ(folders.lines()[0].kind, Kind::Current);
    EXPECT_FALSE(folders.opensAnotherFolder(0));
    // With the root as the only chain entry, its subfolders start at level 1.
    EXPECT_EQ(folders.lines()[1].level, 1);
}

// Entering, listing the subfolders and reading the files all come before the first change.
TEST_F(FolderListTest, AFailedOpeningChangesNeitherList) {
    const std::string site = top.file("site");
    folders.open(site);
    const std::vector<FolderLine> lines = folders.lines();
    const std::vector<std::string> names = files.names();

    // The first open fails on entering a missing folder; the second enters alpha but fails in
    // reading its files.
    EXPECT_THROW(folders.open(top.file("gone")), EInOutError);

    files.setReader([](const Folder&, std::string_view) -> std::vector<std::string> {
        throw EInOutError::fromErrno(EACCES);
    });
    EXPECT_THROW(folders.open(site + "/alpha"), EInOutError);

    EXPECT_EQ(folders.folder(), site);
    EXPECT_EQ(files.folder(), site);
    EXPECT_EQ(files.names(), names);
    ASSERT_EQ(folders.lines().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(folders.lines()[i].path, lines[i].path);
}

class DriveListTest : public ::testing::Test {
  protected:
    DriveListTest() {
        for (const char* sub : {"one", "one/site", "two", "two/deep"})
            ::mkdir(top.file(sub).c_str(), 0755);
    }
    TempFolder top;
    // Two drives whose roots are the folders one and two.
    DriveList drives{{{top.file("one"), "one [a]", DriveKind::Fixed},
                      {top.file("two"), "two [b]", DriveKind::Removable}}};
};

TEST_F(DriveListTest, EachDriveKeepsTheLastFolderOpenedOnIt) {
    // No folder has been followed yet, so no drive is shown.
    EXPECT_EQ(drives.shown(), -1);
    drives.followFolder(top.file("one/site"));
    EXPECT_EQ(drives.shown(), 0);
    // A drive not yet visited gives its root, and choosing it makes it the shown drive.
    EXPECT_EQ(drives.choose(1), top.file("two"));
    EXPECT_EQ(drives.shown(), 1);
    drives.followFolder(top.file("two/deep"));
    EXPECT_EQ(drives.choose(0), top.file("one/site"));
    drives.followFolder(top.file("one/site"));
    EXPECT_EQ(drives.choose(1), top.file("two/deep"));
}

TEST_F(DriveListTest, TheDriveShownOrNoDriveGivesNoFolder) {
    drives.followFolder(top.file("one/site"));
    // Choosing the drive already shown, or an index outside the list, gives no folder and leaves
    // the shown drive unchanged.
    for (const int index : {0, -1, 2})
        EXPECT_EQ(drives.choose(index), std::nullopt) << "index " << index;
    EXPECT_EQ(drives.shown(), 0);
}

TEST_F(DriveListTest, AFolderOnNoDriveShowsNone) {
    drives.followFolder(top.file("one"));
    // The root lies under neither drive, so the shown index goes back to -1.
    drives.followFolder("/");
    EXPECT_EQ(drives.shown(), -1);
}

} // namespace
