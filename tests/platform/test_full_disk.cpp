// A page that grows (LF becomes CR LF) on a file system too full for it: whichever way it is
// saved, the failure comes before the page is touched, and nothing is left behind.
#include "base/errors.h"
#include "pass/optimization_pass.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kib = 1024;

struct FullCase {
    const char* name;
    std::size_t pageSize;
    bool hardLinked;
};

TEST(FullDisk, AGrowingPageFailsBeforeItIsTouched) {
    // Root may mount, so as root a mount that fails is a broken machine: it fails the test
    // rather than passing it unseen.
    if (!isRoot())
        GTEST_SKIP() << "needs root to mount a small tmpfs; run the tests as root to check a full "
                        "disk";
    // On 1 MiB: a new file of twice the page does not fit; nor a journal of the old and the
    // new bytes (three times the page); nor, once such a journal fits, the room the grown
    // page needs beside it.
    const FullCase cases[] = {
        {"replaced by a new file", 600 * kib, false},
        {"no room for the journal", 300 * kib, true},
        {"no room for the grown page", 230 * kib, true},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem disk(1024 * kib);
        ASSERT_TRUE(disk.mounted())
            << "cannot mount a tmpfs on " << disk.path() << ": " << disk.mountError();
        const std::string page(c.pageSize, '\n');
        const std::string path = disk.path() + "/page.htm";
        writeBytes(path, page);
        std::set<std::string> names = {"page.htm"};
        if (c.hardLinked) {
            ::link(path.c_str(), (disk.path() + "/other.htm").c_str());
            names.insert("other.htm");
            // The journal of a write in place goes to the user's state folder: here on the
            // same full disk.
            ::mkdir((disk.path() + "/state").c_str(), 0700);
            ::mkdir((disk.path() + "/state/brisklet").c_str(), 0700);
            ::setenv("XDG_STATE_HOME", (disk.path() + "/state").c_str(), 1);
            names.insert("state");
        }
        const std::size_t freeBefore = disk.freeBytes();
        WorkList list;
        try {
            runOptimizationPass(list, path, {.trim = false, .emptyLines = false});
            ADD_FAILURE() << "the page was saved";
        } catch (const EWriteError& error) {
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.cause(), "No space left on device");
        }
        ::unsetenv("XDG_STATE_HOME");
        EXPECT_TRUE(readBytes(path) == page) << "the page was touched";
        EXPECT_EQ(folderNames(disk.path()), names);
        if (c.hardLinked) {
            EXPECT_TRUE(folderNames(disk.path() + "/state/brisklet").empty());
        }
        EXPECT_EQ(disk.freeBytes(), freeBefore);
    }
}

// A page that shrinks needs no room to be written in place, but its new file does not fit:
// that is a failure to report, not a reason to overwrite the page behind a journal instead.
TEST(FullDisk, ANewFileThatDoesNotFitIsNotTurnedIntoAWriteInPlace) {
    if (!isRoot())
        GTEST_SKIP() << "needs root to mount a small tmpfs; run the tests as root to check a full "
                        "disk";
    SmallFileSystem disk(1024 * kib);
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs on " << disk.path() << ": "
                                << disk.mountError();
    // Lines of 8 letters and 2 blanks: trimmed, 800 KiB become about 655, more than is free.
    std::string page;
    while (page.size() < 800 * kib)
        page += "xxxxxxxx  \n";
    const std::string path = disk.path() + "/page.htm";
    writeBytes(path, page);
    // A journal, were one made, would have room enough here, off the full disk.
    const TempFolder state;
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    WorkList list;
    try {
        runOptimizationPass(list, path, {.trim = true, .emptyLines = false});
        ADD_FAILURE() << "the page was saved";
    } catch (const EWriteError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.cause(), "No space left on device");
    }
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(readBytes(path) == page) << "the page was written in place";
    EXPECT_EQ(folderNames(disk.path()), std::set<std::string>{"page.htm"});
}

} // namespace
