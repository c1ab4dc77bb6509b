/*
 * Tests the folder layer, which works on folders held open rather than on paths. openFolder and
 * openSubfolder give OpenFolder handles, listings and pageIn work relative to a handle, and
 * openRunTarget decides whether a command-line path names a folder or a page. Some tests rename,
 * relink or close permissions after a folder is held; later steps must stay with the folder first
 * opened. Links owned by another user must be refused on any step. Error tests check the exception
 * type, the path and the cause each failure carries.
 */
#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder.h"
#include "platform/folder_path.h"
#include "platform/page_file.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// The folder mixes regular files, a read-only file, hidden entries, folders whose names match
// "*.htm", a link to a file, a dangling link and a fifo. Each listing must therefore choose by
// what an entry is, not by its name.
class FolderListing : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"b.htm", "A.html", "c.txt", ".hidden.htm", "UPPER.HTM"})
            folder.write(name, "x");
        ::chmod(folder.write("readonly.htm", "x").c_str(), 0444);
        ::mkdir(folder.file("sub.htm").c_str(), 0755);
        ::mkdir(folder.file("Zed").c_str(), 0755);
        ::mkdir(folder.file(".git").c_str(), 0755);
        ::symlink("b.htm", folder.file("link.htm").c_str());
        ::symlink("missing", folder.file("dangling.htm").c_str());
        ::mkfifo(folder.file("pipe.htm").c_str(), 0644);
    }
    TempFolder folder;
};

// The windows list a file once for each piece that matches it; the command line once.
TEST_F(FolderListing, MasksAgainstAFolder) {
    struct Case {
        const char* mask;
        Names names;
        Names once;
    };
    // Only regular files and links to them are listed, in case-free order. sub.htm, dangling.htm,
    // pipe.htm and .hidden.htm fit the pattern but are left out.
    const Names htm = {"A.html", "b.htm", "link.htm", "readonly.htm", "UPPER.HTM"};
    // listMatchingFiles repeats a name once for each piece that matches it, so "a*;*.html" gives
    // A.html twice; listMatchingFilesOnce keeps it once. Empty pieces match nothing, so "" and ";"
    // list nothing and "*.txt;" gives what "*.txt" gives.
    const Case cases[] = {
        {"*.htm*", htm, htm},
        {"*.txt", {"c.txt"}, {"c.txt"}},
        {"a*;*.html", {"A.html", "A.html"}, {"A.html"}},
        {"*.html;*;b*",
         {"A.html", "A.html", "b.htm", "b.htm", "c.txt", "link.htm", "readonly.htm", "UPPER.HTM"},
         {"A.html", "b.htm", "c.txt", "link.htm", "readonly.htm", "UPPER.HTM"}},
        {"*.txt;", {"c.txt"}, {"c.txt"}},
        {"", {}, {}},
        {";", {}, {}},
        {"nothing", {}, {}},
    };
    const OpenFolder held = openFolder(folder.path());
    for (const Case& c : cases) {
        EXPECT_EQ(listMatchingFiles(*held, c.mask), c.names) << "mask " << c.mask;
        EXPECT_EQ(listMatchingFilesOnce(*held, Mask(c.mask)), c.once) << "mask " << c.mask;
    }
}

// Only folders are listed, and .git is left out as hidden.
TEST_F(FolderListing, SubfoldersWithoutHiddenOnes) {
    EXPECT_EQ(listSubfolders(*openFolder(folder.path())), (Names{"sub.htm", "Zed"}));
}

// The command line's --hidden: hidden entries too, but never "." and "..".
TEST_F(FolderListing, HiddenEntriesWhenTaken) {
    const OpenFolder held = openFolder(folder.path());
    // Hidden::Taken adds .git and .hidden.htm, but the listing still holds only folders or only
    // files respectively.
    EXPECT_EQ(listSubfolders(*held, Hidden::Taken), (Names{".git", "sub.htm", "Zed"}));
    EXPECT_EQ(listMatchingFilesOnce(*held, Mask("*.htm"), Hidden::Taken),
              (Names{".hidden.htm", "b.htm", "link.htm", "readonly.htm", "UPPER.HTM"}));
}

// A missing folder gives the text "Invalid filename". A path naming a file also throws
// EInOutError.
TEST_F(FolderListing, MissingFolderIsAnInvalidName) {
    try {
        openFolder(folder.file("gone"));
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    EXPECT_THROW(openFolder(folder.file("b.htm")), EInOutError);
}

// What the run meets below a folder it holds: only real folders are gone down into.
TEST_F(FolderListing, ASubfolderIsAFolderOfItsOwn) {
    ::symlink("Zed", folder.file("zlink").c_str());
    // "Zed/deeper" is made after the top folder is held. The subfolder is therefore looked up
    // through the handle when openSubfolder is called.
    const OpenFolder held = openFolder(folder.path());
    ::mkdir(folder.file("Zed/deeper").c_str(), 0755);
    const OpenFolder zed = openSubfolder(held, "Zed");
    ASSERT_NE(zed, nullptr);
    EXPECT_EQ(folderPath(*zed), folder.file("Zed"));
    const OpenFolder deeper = openSubfolder(zed, "deeper");
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(folderPath(*deeper), folder.file("Zed/deeper"));
    EXPECT_EQ(pageIn(deeper, "a.htm").path, folder.file("Zed/deeper/a.htm"));
    // openSubfolder returns null rather than throwing for a link to a folder, a file, a missing
    // name and a fifo.
    for (const char* notOne : {"zlink", "b.htm", "gone", "pipe.htm"})
        EXPECT_EQ(openSubfolder(held, notOne), nullptr) << notOne;
}

// Listing a folder takes its read right alone; opening what it holds takes its search right
// too. A folder that may be read but not searched is listed, and each of its files and
// subfolders says why it cannot be opened.
TEST(HeldFolder, ThatMayBeReadButNotSearchedIsListedAndSaysWhyNothingInItOpens) {
    const TempFolder top;
    const std::string listed = top.file("listed");
    ::mkdir(listed.c_str(), 0755);
    ::mkdir((listed + "/sub").c_str(), 0755);
    const std::string page = top.write("listed/a.htm", "x");
    ::chmod(listed.c_str(), 0444);
    const PlainUser user; // root may search any folder
    // The plain user owns the top folder, the listed folder and the page, so only the missing
    // search right on "listed" stands in the way.
    user.owns({top.path(), listed, page});
    const auto acting = user.actAs();

    // After chmod 0444 the folder may be read but not searched. Listing it works, but opening a
    // page or a subfolder in it fails with folderNotSearchable and the full path of what was asked
    // for.
    const OpenFolder held = openFolder(listed);
    EXPECT_EQ(listMatchingFilesOnce(*held, Mask("*")), Names{"a.htm"});
    EXPECT_EQ(listSubfolders(*held), Names{"sub"});
    try {
        openPage(pageIn(held, "a.htm"), nullptr);
        ADD_FAILURE() << "the page opened";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.path(), listed + "/a.htm");
        EXPECT_EQ(error.cause(), cause::folderNotSearchable);
    }
    try {
        openSubfolder(held, "sub");
        ADD_FAILURE() << "the subfolder opened";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.path(), listed + "/sub");
        EXPECT_EQ(error.cause(), cause::folderNotSearchable);
    }
}

// A folder renamed and replaced by a link after it was opened: the run stays in the folder
// it holds, wherever that now lies, and never follows the new name.
TEST(HeldFolder, StaysTheFolderItWasWhenItsNameIsSwappedForALink) {
    TempFolder top;
    ::mkdir(top.file("sub").c_str(), 0755);
    top.write("sub/index.htm", "mine");
    ::mkdir(top.file("elsewhere").c_str(), 0755);
    top.write("elsewhere/index.htm", "theirs");
    // Opened while "sub" is still the real folder.
    const OpenFolder held = openFolder(top.file("sub"));

    // After the rename, "sub" names a link to "elsewhere", whose page reads "theirs". Reading
    // "mine" shows that both the listing and the page went through the held folder, now named
    // sub.real.
    ASSERT_EQ(::rename(top.file("sub").c_str(), top.file("sub.real").c_str()), 0);
    ASSERT_EQ(::symlink(top.file("elsewhere").c_str(), top.file("sub").c_str()), 0);

    EXPECT_EQ(listMatchingFiles(*held, "*"), (Names{"index.htm"}));
    const OpenPage page = openPage(pageIn(held, "index.htm"), nullptr);
    EXPECT_EQ(readPage(*page), "mine");
}

// Links owned by somebody else than what they lead to; needs root to give a link away.
class ForeignLinks : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to give a link to another owner";
        ::mkdir(top.file("mine").c_str(), 0755);
        top.write("mine/index.htm", "<p>x</p>");
        ::mkdir(top.file("others").c_str(), 0755);
        top.write("others/index.htm", "<p>x</p>");
        ASSERT_EQ(::chown(top.file("others").c_str(), other, other), 0);
    }
    // lchown changes the owner of the link itself, not of its target; a group of -1 leaves the
    // group as it is.
    void link(const char* target, const char* name, uid_t owner) {
        ASSERT_EQ(::symlink(target, top.file(name).c_str()), 0);
        ASSERT_EQ(::lchown(top.file(name).c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    static constexpr uid_t other = 65534;
    TempFolder top;
};

TEST_F(ForeignLinks, AreRefusedWhereverTheyStandOnThePath) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, uid_t>> links;
        const char* folder;
        bool followed;
    };
    // A link is followed only when its owner also owns what it leads to. Root's link to root's
    // "mine" is followed, but root's link to "others" and the other user's link to "mine" are
    // refused. The rule holds on every step: a foreign link in the middle of the path, as in
    // "theirs/mine", or anywhere in a chain of links refuses the whole path.
    const Case cases[] = {
        {"own link", {{"mine", "own", 0}}, "own", true},
        {"own link to another's folder", {{"others", "own", 0}}, "own", false},
        {"another's link as the last step", {{"mine", "theirs", other}}, "theirs", false},
        {"another's link on the way", {{".", "theirs", other}}, "theirs/mine", false},
        {"another's link first in a chain",
         {{"mine", "own", 0}, {"own", "theirs", other}},
         "theirs",
         false},
        {"another's link last in a chain",
         {{"mine", "theirs", other}, {"theirs", "own", 0}},
         "own",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [target, name, owner] : c.links)
            link(target, name, owner);
        const std::string path = top.file(c.folder);
        try {
            const OpenFolder held = openFolder(path);
            EXPECT_TRUE(c.followed);
            EXPECT_EQ(listMatchingFiles(*held, "*"), (Names{"index.htm"}));
        } catch (const EInOutError& error) {
            EXPECT_FALSE(c.followed);
            EXPECT_STREQ(error.what(), "Invalid filename");
            EXPECT_EQ(error.cause(), cause::foreignFolderLink);
        }
        // For a refused path, opening a page below it as the run target fails too, as
        // EFCreateError with the same cause.
        if (!c.followed) {
            try {
                openRunTarget(path + "/index.htm");
                ADD_FAILURE() << "the page was reached";
            } catch (const EFCreateError& error) {
                EXPECT_EQ(error.cause(), cause::foreignFolderLink);
            }
        }
        // The links are removed after each case, so the names "own" and "theirs" are free for the
        // next one.
        for (const auto& [target, name, owner] : c.links)
            ::unlink(top.file(name).c_str());
    }
}

// openRunTarget fills folder when the path reaches a folder, and leaves it null for a page, whose
// path and bare name it fills. A failure carries the system's text as its cause: a trailing slash
// or a path below a file gives "Not a directory", and a link to itself gives the too-many-links
// text. A fifo is refused as not a regular file.
TEST(RunTarget, TellsAFolderFromAPageByWhatWasReached) {
    TempFolder top;
    top.write("page.htm", "x");
    ::mkfifo(top.file("pipe.htm").c_str(), 0644);
    ::symlink("loop.htm", top.file("loop.htm").c_str());
    const RunTarget folder = openRunTarget(top.path());
    ASSERT_NE(folder.folder, nullptr);
    EXPECT_EQ(folderPath(*folder.folder), top.path());
    const RunTarget page = openRunTarget(top.file("page.htm"));
    EXPECT_EQ(page.folder, nullptr);
    EXPECT_EQ(page.page.path, top.file("page.htm"));
    EXPECT_EQ(page.page.name, "page.htm");
    for (const auto& [name, cause] : {std::pair{"pipe.htm", "it is not a regular file"},
                                      std::pair{"gone.htm", "No such file or directory"},
                                      std::pair{"page.htm/", "Not a directory"},
                                      std::pair{"page.htm/below.htm", "Not a directory"},
                                      std::pair{"loop.htm", "Too many levels of symbolic links"}}) {
        try {
            openRunTarget(top.file(name));
            ADD_FAILURE() << name << " was taken";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.cause(), cause) << name;
        }
    }
}

// withCode gives fixed texts for codes 2, 3 and 5 and "I/O error N" for any other. fromErrno maps
// ENOENT and ENOTDIR to the invalid-filename text and EACCES and EPERM to access denied. Any other
// errno keeps its number, so EIO gives "I/O error 5".
TEST(InOutError, TextsByCode) {
    EXPECT_STREQ(EInOutError::withCode(2, "", "").what(), "File not found");
    EXPECT_STREQ(EInOutError::withCode(3, "", "").what(), "Invalid filename");
    EXPECT_STREQ(EInOutError::withCode(5, "", "").what(), "File access denied");
    EXPECT_STREQ(EInOutError::withCode(21, "", "").what(), "I/O error 21");
    EXPECT_STREQ(EInOutError::fromErrno(ENOENT).what(), "Invalid filename");
    EXPECT_STREQ(EInOutError::fromErrno(ENOTDIR).what(), "Invalid filename");
    EXPECT_STREQ(EInOutError::fromErrno(EACCES).what(), "File access denied");
    EXPECT_STREQ(EInOutError::fromErrno(EPERM).what(), "File access denied");
    EXPECT_STREQ(EInOutError::fromErrno(EIO).what(), "I/O error 5");
}

// A slash is added only when the folder does not already end in one, so "/" and "/web/" get no
// double slash.
TEST(JoinPath, OneSlashBetween) {
    EXPECT_EQ(joinPath("/", "a.htm"), "/a.htm");
    EXPECT_EQ(joinPath("/web", "a.htm"), "/web/a.htm");
    EXPECT_EQ(joinPath("/web/", "a.htm"), "/web/a.htm");
}

} // namespace
