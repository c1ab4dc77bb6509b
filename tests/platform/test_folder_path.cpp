/*
 * Tests the path side of folders. enterFolder resolves dots, trailing slashes and links to the
 * path the system reports, and a folder it cannot enter comes back as an EInOutError text.
 * folderChain splits a path into its levels from the root, and workingFolder gives the folder the
 * process runs in. The two helpers reduce each case to one string comparison.
 */
#include "base/errors.h"
#include "platform/folder_path.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the resolved path of the folder as entered.
std::string enteredPath(const std::string& folder) {
    return folderPath(*enterFolder(folder));
}

// Gives the error text, or "entered" when no error is thrown.
std::string enterError(const std::string& folder) {
    try {
        enterFolder(folder);
    } catch (const EInOutError& error) {
        return error.what();
    }
    return "entered";
}

TEST(FolderPath, EnteringGivesTheFullPathAsTheSystemWritesIt) {
    TempFolder folder;
    ::mkdir(folder.file("sub").c_str(), 0755);
    ::symlink("sub", folder.file("link").c_str());
    // Expected paths are built from the entered form of the temp folder, not from folder.path(),
    // so they match whatever the system reports for it.
    const std::string real = enteredPath(folder.path());
    EXPECT_EQ(enteredPath(folder.path() + "/sub/"), real + "/sub");
    EXPECT_EQ(enteredPath(folder.path() + "/sub/.."), real);
    EXPECT_EQ(enteredPath(folder.path() + "/link"), real + "/sub");
    EXPECT_EQ(enteredPath("/"), "/");
}

TEST(FolderPath, AFolderThatCannotBeEnteredGivesTheErrorOfItsKind) {
    TempFolder folder;
    folder.write("file.htm", "x");
    EXPECT_EQ(enterError(folder.file("missing")), "Invalid filename");
    EXPECT_EQ(enterError(folder.file("file.htm")), "Invalid filename");
    // Root may enter any folder: as root, a plain user tries.
    const PlainUser user;
    ::mkdir(folder.file("closed").c_str(), 0);
    // With mode 0 even the owning user has no search right, so entering fails with access denied,
    // not with an invalid name.
    user.owns({folder.path(), folder.file("closed")});
    const auto acting = user.actAs();
    EXPECT_EQ(enterError(folder.file("closed")), "File access denied");
}

TEST(FolderPath, TheChainRunsFromTheRootDown) {
    // Each level holds the full path so far and its last component, and the root level is named
    // "/". So "/home/web/site" gives four levels.
    const std::vector<FolderLevel> chain = folderChain("/home/web/site");
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].path, "/");
    EXPECT_EQ(chain[0].name, "/");
    EXPECT_EQ(chain[1].path, "/home");
    EXPECT_EQ(chain[1].name, "home");
    EXPECT_EQ(chain[3].path, "/home/web/site");
    EXPECT_EQ(chain[3].name, "site");
    EXPECT_EQ(folderChain("/").size(), 1u);
}

TEST(FolderPath, TheWorkingFolderIsWhereTheProgramRuns) {
    TempFolder folder;
    // The working folder is saved and restored, so later tests still run where they began.
    const std::string before = workingFolder();
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    EXPECT_EQ(workingFolder(), enteredPath(folder.path()));
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

} // namespace
