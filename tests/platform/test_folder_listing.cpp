/*
 * Tests the listing functions that take a folder path rather than a held folder. listMatchingFiles
 * and listSubfolders open the path themselves, so a bad path fails inside the listing call. The
 * masks, the fixture and the expected lists follow the same rules as the handle-based folder
 * tests, and the last tests check the error texts and joinPath.
 */
#include "base/errors.h"
#include "platform/folder_listing.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// Regular files, hidden entries, folders named like pages, links and a fifo, so the listing is
// tested on choosing by entry type.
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

TEST_F(FolderListing, MasksAgainstAFolder) {
    struct Case {
        const char* mask;
        Names names;
    };
    // A name appears once for each matching piece, so A.html comes twice for "a*;*.html", and
    // empty pieces add nothing. Results come in case-free order, without hidden files, folders,
    // dangling links or the fifo.
    const Case cases[] = {
        {"*.htm*", {"A.html", "b.htm", "link.htm", "readonly.htm", "UPPER.HTM"}},
        {"*.txt", {"c.txt"}},
        {"a*;*.html", {"A.html", "A.html"}},
        {"*.txt;", {"c.txt"}},
        {"", {}},
        {";", {}},
        {"nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listMatchingFiles(folder.path(), c.mask), c.names) << "mask " << c.mask;
}

TEST_F(FolderListing, SubfoldersWithoutHiddenOnes) {
    EXPECT_EQ(listSubfolders(folder.path()), (Names{"sub.htm", "Zed"}));
}

// The error comes from the listing call itself. A missing folder gives "Invalid filename", and a
// path naming a file throws EInOutError.
TEST_F(FolderListing, MissingFolderIsAnInvalidName) {
    try {
        listMatchingFiles(folder.file("gone"), "*");
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    EXPECT_THROW(listSubfolders(folder.file("b.htm")), EInOutError);
}

// Here the error is built straight from a code: 2, 3 and 5 have texts of their own, and any other
// code becomes "I/O error N".
TEST(InOutError, TextsByCode) {
    EXPECT_STREQ(EInOutError(2).what(), "File not found");
    EXPECT_STREQ(EInOutError(3).what(), "Invalid filename");
    EXPECT_STREQ(EInOutError(5).what(), "File access denied");
    EXPECT_STREQ(EInOutError(21).what(), "I/O error 21");
    EXPECT_STREQ(EInOutError::fromErrno(ENOENT).what(), "Invalid filename");
    EXPECT_STREQ(EInOutError::fromErrno(ENOTDIR).what(), "Invalid filename");
    EXPECT_STREQ(EInOutError::fromErrno(EACCES).what(), "File access denied");
    EXPECT_STREQ(EInOutError::fromErrno(EPERM).what(), "File access denied");
    EXPECT_STREQ(EInOutError::fromErrno(EIO).what(), "I/O error 5");
}

TEST(JoinPath, OneSlashBetween) {
    EXPECT_EQ(joinPath("/", "a.htm"), "/a.htm");
    EXPECT_EQ(joinPath("/web", "a.htm"), "/web/a.htm");
    EXPECT_EQ(joinPath("/web/", "a.htm"), "/web/a.htm");
}

} // namespace
