#include "platform/file_access.h"
#include "platform/leftover_names.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

TEST(TemporaryFiles, NamesThatLookLikeOurs) {
    EXPECT_TRUE(isTemporaryFileName(".brisklet-abcdefghij.tmp"));
    EXPECT_TRUE(isTemporaryFileName(".brisklet-0123456789.tmp"));
    EXPECT_FALSE(isTemporaryFileName(".brisklet-notes.tmp"));
    EXPECT_FALSE(isTemporaryFileName(".brisklet-ABCDEFGHIJ.tmp"));
    EXPECT_FALSE(isTemporaryFileName("brisklet-abcdefghij.tmp"));
    EXPECT_FALSE(isTemporaryFileName(".brisklet-abcdefghij.htm"));
    EXPECT_TRUE(isJournalFileName(journalName(0x801, 123456)));
    EXPECT_FALSE(isJournalFileName(".brisklet-0000000000000801-00000000000zz240.journal"));
    EXPECT_FALSE(isJournalFileName(".brisklet-abcdefghij.tmp"));
}

TEST(TemporaryFiles, StaleOnesGoLiveOnesAndOthersStay) {
    TempFolder folder;
    const std::string stale = folder.write(".brisklet-abcdefghij.tmp", "half");
    const std::string live = folder.write(".brisklet-0123456789.tmp", "being written");
    const std::string user = folder.write(".brisklet-notes", "mine");
    const std::string page = folder.write("a.htm", "x");
    const int holder = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    cleanUpAfterKilledRuns(folder.path());

    EXPECT_FALSE(exists(stale));
    EXPECT_TRUE(exists(live));
    EXPECT_TRUE(exists(user));
    EXPECT_TRUE(exists(page));
    ::close(holder);
}

TEST(TemporaryFiles, MissingFolderIsNoError) {
    EXPECT_NO_THROW(cleanUpAfterKilledRuns("/nonexistent/folder"));
}

} // namespace
