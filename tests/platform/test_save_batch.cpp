// Saves grouped in a batch: each page holds its old or its whole new content at any moment,
// pages take their place in the order they were saved, and a page that another program
// changed meanwhile keeps that program's content.
#include "base/errors.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "support/coarse_clock_file_system.h"
#include "support/page_saves.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <cstdio>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> hiddenTemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir))
        if (isTemporaryFileName(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

class SaveBatchTest : public testing::Test {
  protected:
    TempFolder folder;
    std::vector<std::string> failures;
    SaveBatch::FailureHandler collectFailures() {
        return [this](const std::exception& error) { failures.push_back(error.what()); };
    }
};

TEST_F(SaveBatchTest, PagesTakeTheirNewContentAtTheCommit) {
    const std::string a = folder.write("a.htm", "old a");
    const std::string b = folder.write("b.htm", "old b");
    ::chmod(b.c_str(), 0640);
    SaveBatch batch;
    saveInBatch(batch, a, "new a");
    saveInBatch(batch, b, "new b");
    EXPECT_EQ(readBytes(a), "old a");
    EXPECT_EQ(hiddenTemporaryFiles(folder.path()).size(), 2u);
    batch.commit();
    EXPECT_EQ(readBytes(a), "new a");
    EXPECT_EQ(readBytes(b), "new b");
    struct stat st {};
    ::stat(b.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

TEST_F(SaveBatchTest, AWaitingPageIsCompletedBeforeItIsReadAgain) {
    const std::string a = folder.write("a.htm", "old");
    const std::string link = folder.file("link.htm");
    ::symlink("a.htm", link.c_str());
    SaveBatch batch;
    saveInBatch(batch, a, "first");
    EXPECT_EQ(readForPass(batch, a), "first");
    saveInBatch(batch, link, "second");
    EXPECT_EQ(readForPass(batch, a), "second");
}

TEST_F(SaveBatchTest, ABatchNeverCommittedTouchesNoPage) {
    const std::string a = folder.write("a.htm", "old a");
    try {
        SaveBatch batch;
        saveInBatch(batch, a, "new a");
        throw std::runtime_error("the run ends");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readBytes(a), "old a");
    EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
}

// The rename of b fails (another program took its temporary file away): without a handler
// the pages before it take their places and are reported, and those after it stay
// untouched, as a batch run must leave them; with one, each page is reported in its turn,
// the failed one in its place among them.
TEST_F(SaveBatchTest, AFailedPageStopsTheBatchOrIsReportedInItsPlace) {
    for (const bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler ? "with a handler" : "without a handler");
        const std::string a = folder.write("a.htm", "old a");
        const std::string b = folder.write("b.htm", "old b");
        const std::string c = folder.write("c.htm", "old c");
        std::string reports;
        const auto reportFailure = [&](const std::exception& error) {
            reports += error.what() == "Cannot create file " + b ? "!b" : "!?";
        };
        SaveBatch batch(withHandler ? SaveBatch::FailureHandler(reportFailure)
                                    : SaveBatch::FailureHandler());
        saveInBatch(batch, a, "new a", [&] { reports += "a"; });
        const std::vector<std::string> first = hiddenTemporaryFiles(folder.path());
        saveInBatch(batch, b, "new b", [&] { reports += "b"; });
        std::vector<std::string> second = hiddenTemporaryFiles(folder.path());
        std::erase(second, first.at(0));
        saveInBatch(batch, c, "new c", [&] { reports += "c"; });
        ASSERT_EQ(second.size(), 1u);
        ::unlink(folder.file(second[0]).c_str());
        if (withHandler)
            batch.commit();
        else
            EXPECT_THROW(batch.commit(), EFCreateError);
        EXPECT_EQ(readBytes(a), "new a");
        EXPECT_EQ(readBytes(b), "old b");
        EXPECT_EQ(readBytes(c), withHandler ? "new c" : "old c");
        // Only a page whose new content is in place is reported as saved.
        EXPECT_EQ(reports, withHandler ? "a!bc" : "a");
        EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
    }
}

// Another program writes the page between its read and its rename: an append, an
// overwrite of the same size, or an editor's save that renames a new file over it.
TEST_F(SaveBatchTest, APageChangedWhileWaitingKeepsTheOtherProgramsContent) {
    struct Change {
        const char* name;
        void (*apply)(const std::string& page, const TempFolder& in);
        const char* expected;
    };
    const Change changes[] = {
        {"append",
         [](const std::string& page, const TempFolder&) {
             std::FILE* out = std::fopen(page.c_str(), "ab");
             std::fputs(" more", out);
             std::fclose(out);
         },
         "old a more"},
        {"same size",
         [](const std::string& page, const TempFolder&) {
             ::usleep(2000);
             writeBytes(page, "OLD A");
         },
         "OLD A"},
        {"rename over",
         [](const std::string& page, const TempFolder& in) {
             const std::string saved = in.write("a.htm~", "edited");
             ::rename(saved.c_str(), page.c_str());
         },
         "edited"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string a = folder.write("a.htm", "old a");
        failures.clear();
        SaveBatch batch(collectFailures());
        saveInBatch(batch, a, "new a");
        change.apply(a, folder);
        batch.commit();
        EXPECT_EQ(readBytes(a), change.expected);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], "Cannot create file " + a);
        EXPECT_TRUE(hiddenTemporaryFiles(folder.path()).empty());
    }
}

// A new file renamed over the page leaves the old file's times as they were when both
// happen within one tick of the clock the file system stamps with (a coarse one): only the
// name, looked up just before the rename, tells that the page is another file now. Done
// many times over, so that most rounds fall within one tick.
TEST_F(SaveBatchTest, ARenameOverThePageIsSeenByItsNameAlone) {
    if (!isRoot())
        GTEST_SKIP() << "needs root to mount a file system with a coarse clock";
    const CoarseClockFileSystem disk;
    ASSERT_TRUE(disk.mounted()) << disk.why();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string a = disk.path() + "/a.htm";
        writeBytes(a, "old a");
        failures.clear();
        SaveBatch batch(collectFailures());
        saveInBatch(batch, a, "new a");
        writeBytes(a + "~", "edited");
        ASSERT_EQ(::rename((a + "~").c_str(), a.c_str()), 0);
        batch.commit();
        ASSERT_EQ(readBytes(a), "edited");
        ASSERT_EQ(failures.size(), 1u);
    }
}

// Another program's write of the same size within one tick of the coarse clock after the
// page's last change leaves the page's size and times as they were read, to the nanosecond
// shown: only its content, read again before the rename, tells. A round whose write fell
// into the next tick shows nothing.
TEST_F(SaveBatchTest, ASameSizeWriteWithinOneTickIsSeenByTheContent) {
    if (!isRoot())
        GTEST_SKIP() << "needs root to mount a file system with a coarse clock";
    const CoarseClockFileSystem disk;
    ASSERT_TRUE(disk.mounted()) << disk.why();
    const std::string a = disk.path() + "/a.htm";
    // A busy machine lets many writes slip into the next tick: rounds go on until a few
    // have fallen into the same one.
    int shown = 0;
    for (int round = 0; round < 1000 && shown < 5; ++round) {
        writeBytes(a, "old a");
        const timespec changed = fileStatus(a).st_ctim;
        ASSERT_NE(changed.tv_nsec, 0) << "the file system keeps whole seconds only";
        failures.clear();
        SaveBatch batch(collectFailures());
        saveInBatch(batch, a, "new a");
        std::FILE* other = std::fopen(a.c_str(), "r+b");
        std::fputs("edits", other);
        std::fclose(other);
        if (fileStatus(a).st_ctim.tv_nsec != changed.tv_nsec)
            continue;
        ++shown;
        batch.commit();
        ASSERT_EQ(readBytes(a), "edits");
        ASSERT_EQ(failures.size(), 1u);
    }
    EXPECT_GT(shown, 0) << "every write fell into another tick";
}

// A folder that its user may write and search but not read cannot be opened to flush the
// renames made in it: the whole file system is flushed instead, and the page is saved.
TEST_F(SaveBatchTest, APageInAFolderThatCannotBeReadIsSaved) {
    const PlainUser user;
    const std::string a = folder.write("a.htm", "old a");
    user.owns({folder.path(), a});
    ::chmod(folder.path().c_str(), 0300);
    {
        const std::optional<ActingAs> acting = user.actAs();
        SaveBatch batch;
        saveInBatch(batch, a, "new a");
        batch.commit();
    }
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(readBytes(a), "new a");
}

TEST_F(SaveBatchTest, ALargeGroupIsFlushedOnTheWay) {
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i)
        paths.push_back(folder.write("f" + std::to_string(i) + ".htm", "old"));
    SaveBatch batch;
    for (const std::string& path : paths)
        saveInBatch(batch, path, "new");
    // Some groups are complete already; never more than one group waits.
    EXPECT_EQ(readBytes(paths.front()), "new");
    EXPECT_LT(hiddenTemporaryFiles(folder.path()).size(), 200u);
    batch.commit();
    for (const std::string& path : paths)
        EXPECT_EQ(readBytes(path), "new");
}

} // namespace
