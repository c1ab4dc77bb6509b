// Writes in place cut short by a kill: the journal left behind lets the next run complete
// the page, and nothing else; a journal that is torn, foreign or still in use changes no page.
#include "platform/file_access.h"
#include "platform/posix/journal.h"
#include "platform/posix/page_file.h"
#include "platform/shared/leftover_names.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string oldBytes = "<p>\n  old content of the page\n</p>\n<!-- c -->\n";
const std::string longer = "<p>\r\nold content of the page\r\n</p>\r\n\r\n and some more\r\n";
const std::string shorter = "<p>\r\nold\r\n";

class InterruptedWrite : public testing::Test {
  protected:
    void SetUp() override {
        path = folder.write("a.htm", oldBytes);
        // A second hard link is what sends a page's save in place.
        ::link(path.c_str(), folder.file("b.htm").c_str());
    }

    // What a run killed while it wrote newBytes in place leaves: the journal, unlocked,
    // and the page with the first written bytes of the new content over the old one.
    std::string killDuringWrite(const std::string& newBytes, std::size_t written,
                                bool truncated = false) {
        const OpenPage page = openPage(path, nullptr);
        readPage(*page);
        std::optional<Journal> journal = Journal::keep(*page, oldBytes, newBytes);
        const int writer = ::open(path.c_str(), O_WRONLY);
        EXPECT_EQ(::pwrite(writer, newBytes.data(), written, 0), static_cast<ssize_t>(written));
        if (truncated) {
            EXPECT_EQ(::ftruncate(writer, static_cast<off_t>(written)), 0);
        }
        ::close(writer);
        return journalName(page->status.st_dev, page->status.st_ino);
    }

    bool exists(const std::string& file) const { return ::access(file.c_str(), F_OK) == 0; }

    TempFolder folder;
    std::string path;
};

TEST_F(InterruptedWrite, TheNextRunOverTheFolderCompletesThePage) {
    struct Cut {
        const char* name;
        const std::string& newBytes;
        std::size_t written;
        bool truncated;
    };
    const Cut cuts[] = {
        {"nothing written", longer, 0, false},
        {"half of a longer content", longer, longer.size() / 2, false},
        {"a longer content whole", longer, longer.size(), false},
        {"a shorter content, not yet cut", shorter, shorter.size(), false},
        {"a shorter content, cut", shorter, shorter.size(), true},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        writeBytes(path, oldBytes);
        const std::string journal = killDuringWrite(cut.newBytes, cut.written, cut.truncated);
        ASSERT_TRUE(exists(folder.file(journal)));
        cleanUpAfterKilledRuns(folder.path());
        EXPECT_EQ(readBytes(path), cut.newBytes);
        EXPECT_EQ(readBytes(folder.file("b.htm")), cut.newBytes);
        EXPECT_FALSE(exists(folder.file(journal)));
    }
}

TEST_F(InterruptedWrite, ThePassOverThePageCompletesItFirst) {
    const std::string journal = killDuringWrite(longer, 9);
    const OpenPage page = openPage(path, nullptr);
    StateFolderJournals stateFolder;
    completeInterruptedWrite(*page, stateFolder);
    EXPECT_EQ(readPage(*page), longer);
    EXPECT_FALSE(exists(folder.file(journal)));
}

TEST_F(InterruptedWrite, AJournalInTheStateFolderIsFoundFromThePage) {
    TempFolder state;
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    const std::string journal = killDuringWrite(longer, 9);
    ::mkdir((state.path() + "/brisklet").c_str(), 0700);
    const std::string moved = state.path() + "/brisklet/" + journal;
    ASSERT_EQ(::rename(folder.file(journal).c_str(), moved.c_str()), 0);
    const OpenPage page = openPage(path, nullptr);
    StateFolderJournals stateFolder;
    completeInterruptedWrite(*page, stateFolder);
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(readPage(*page), longer);
    EXPECT_FALSE(exists(moved));
}

// A journal cut short was never finished, so its page was never touched.
TEST_F(InterruptedWrite, ATornJournalIsRemovedAndThePageKept) {
    const std::string journal = killDuringWrite(longer, 0);
    ::truncate(folder.file(journal).c_str(), fileStatus(folder.file(journal)).st_size - 3);
    cleanUpAfterKilledRuns(folder.path());
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_FALSE(exists(folder.file(journal)));
}

TEST_F(InterruptedWrite, APageWrittenByAnotherProgramSinceKeepsItsContent) {
    const std::string journal = killDuringWrite(longer, 9);
    writeBytes(path, "edited since");
    cleanUpAfterKilledRuns(folder.path());
    EXPECT_EQ(readBytes(path), "edited since");
    EXPECT_FALSE(exists(folder.file(journal)));
}

TEST_F(InterruptedWrite, AJournalInUseOrOfAnotherUserChangesNothing) {
    const std::string journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(path);
    const int holder = ::open(folder.file(journal).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    cleanUpAfterKilledRuns(folder.path());
    EXPECT_EQ(readBytes(path), mixed);
    ::close(holder);
    if (!isRoot())
        GTEST_SKIP() << "needs root to give the journal to another user";
    // Another user's journal could carry any bytes for the running user's page.
    giveTo(folder.file(journal), 4242, 4242);
    cleanUpAfterKilledRuns(folder.path());
    EXPECT_EQ(readBytes(path), mixed);
    EXPECT_TRUE(exists(folder.file(journal)));
}

} // namespace
