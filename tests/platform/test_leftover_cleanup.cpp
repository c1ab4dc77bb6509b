#include "platform/folder.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "support/page_saves.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

void cleanUp(const std::string& folder) {
    cleanUpAfterKilledRuns(*openFolder(folder));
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

// Windows lists the hidden files by these patterns: a name the save makes that its pattern
// misses would never be cleaned up, one of the other kind is listed for nothing.
TEST(TemporaryFiles, EachPatternMatchesTheNamesOfItsKindOnly) {
    const std::string temporary = newTemporaryName();
    const std::string journal = journalName(0x801, 123456);
    EXPECT_EQ(::fnmatch(temporaryFilePattern().c_str(), temporary.c_str(), FNM_PERIOD), 0);
    EXPECT_EQ(::fnmatch(journalFilePattern().c_str(), journal.c_str(), FNM_PERIOD), 0);
    EXPECT_NE(::fnmatch(temporaryFilePattern().c_str(), journal.c_str(), FNM_PERIOD), 0);
    EXPECT_NE(::fnmatch(journalFilePattern().c_str(), temporary.c_str(), FNM_PERIOD), 0);
}

TEST(TemporaryFiles, StaleOnesGoLiveOnesAndOthersStay) {
    TempFolder folder;
    const std::string stale = folder.write(".brisklet-abcdefghij.tmp", "half");
    const std::string live = folder.write(".brisklet-0123456789.tmp", "being written");
    const std::string user = folder.write(".brisklet-notes", "mine");
    const std::string page = folder.write("a.htm", "x");
    const int holder = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    cleanUp(folder.path());

    EXPECT_FALSE(exists(stale));
    EXPECT_TRUE(exists(live));
    EXPECT_TRUE(exists(user));
    EXPECT_TRUE(exists(page));
    ::close(holder);
}

// Root cleans up only what root or the folder's owner left: another user's file that merely
// looks like a leftover is that user's business.
TEST(TemporaryFiles, RootTakesOnlyLeftoversOfRootAndOfTheFoldersOwner) {
    if (!isRoot())
        GTEST_SKIP() << "needs root to give files to other users";
    TempFolder folder;
    const std::string strangers = folder.write(".brisklet-aaaaaaaaaa.tmp", "theirs");
    const std::string owners = folder.write(".brisklet-bbbbbbbbbb.tmp", "left");
    const std::string roots = folder.write(".brisklet-cccccccccc.tmp", "left");
    giveTo(strangers, 4242, 4242);
    giveTo(owners, 4343, 4343);
    giveTo(folder.path(), 4343, 4343);

    cleanUp(folder.path());

    EXPECT_TRUE(exists(strangers));
    EXPECT_FALSE(exists(owners));
    EXPECT_FALSE(exists(roots));
}

// A second run's clean-up meets the temporary files of a run that is still saving.
TEST(TemporaryFiles, ARunningBatchKeepsItsTemporaryFiles) {
    TempFolder folder;
    const std::string a = folder.write("a.htm", "old a");
    const std::string b = folder.write("b.htm", "old b");
    SaveBatch batch;
    saveInBatch(batch, a, "new a");
    saveInBatch(batch, b, "new b");
    cleanUp(folder.path());
    batch.commit();
    EXPECT_EQ(readBytes(a), "new a");
    EXPECT_EQ(readBytes(b), "new b");
}

// What only looks like a leftover stays: a journal-like name (journals live in the user's
// state folder, never beside a page), another kind of file under a temporary file's name.
TEST(TemporaryFiles, NamesPlantedBesideThePagesStay) {
    TempFolder folder;
    const std::string journal = folder.write(journalName(1, 2), "planted");
    ::mkfifo(folder.file(".brisklet-dddddddddd.tmp").c_str(), 0600);
    ::mkdir(folder.file(".brisklet-eeeeeeeeee.tmp").c_str(), 0700);
    ::symlink("/etc/hostname", folder.file(".brisklet-ffffffffff.tmp").c_str());
    const std::set<std::string> names = folderNames(folder.path());

    cleanUp(folder.path());

    EXPECT_EQ(folderNames(folder.path()), names);
    EXPECT_EQ(readBytes(journal), "planted");
}

// A folder removed after the run opened it is no error: there is nothing left to clean.
TEST(TemporaryFiles, AFolderRemovedMeanwhileIsNoError) {
    TempFolder around;
    ::mkdir(around.file("gone").c_str(), 0755);
    const OpenFolder held = openFolder(around.file("gone"));
    ::rmdir(around.file("gone").c_str());
    EXPECT_NO_THROW(cleanUpAfterKilledRuns(*held));
}

} // namespace
