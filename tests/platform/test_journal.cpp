// Writes in place cut short by a kill: the journal left in the user's state folder lets the
// next run that meets the page, by any of its names, complete it, and nothing else. A page
// that holds its old or new bytes, or another program's, is never written from a journal;
// a journal that is torn or still in use changes no page; a look-only pass writes nothing.
#include "base/causes.h"
#include "base/errors.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/posix/journal.h"
#include "platform/posix/page_file.h"
#include "platform/posix/state_folder.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "support/page_saves.h"
#include "support/temp_folder.h"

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

bool exists(const std::string& file) {
    return ::access(file.c_str(), F_OK) == 0;
}

class InterruptedWrite : public testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        path = folder.write("a.htm", oldBytes);
        // A second hard link is what sends a page's save in place.
        ::link(path.c_str(), folder.file("b.htm").c_str());
    }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    // What a run killed while it wrote newBytes in place leaves: the journal, unlocked, in
    // the state folder, and the page with the first written bytes of the new content over
    // the old one. Gives the journal's path.
    std::string killDuringWrite(const std::string& newBytes, std::size_t written,
                                bool truncated = false) {
        const OpenPage page = openPage(path, nullptr);
        JournalStore journals;
        journals.begin(path, page->identity(), oldBytes, newBytes).keep();
        const int writer = ::open(path.c_str(), O_WRONLY);
        EXPECT_EQ(::pwrite(writer, newBytes.data(), written, 0), static_cast<ssize_t>(written));
        if (truncated) {
            EXPECT_EQ(::ftruncate(writer, static_cast<off_t>(written)), 0);
        }
        ::close(writer);
        return state.path() + "/brisklet/" + journalName(page->status.st_dev, page->status.st_ino);
    }

    // A run's pass meeting the page by name: gives the size it reports as the page's before.
    std::optional<std::size_t> settle(const std::string& name,
                                      Settling settling = Settling::Complete) {
        const OpenPage page = openPage(folder.file(name), nullptr);
        SaveBatch saves;
        return settleInterruptedWrite(*page, saves, settling);
    }

    TempFolder state;
    TempFolder folder;
    std::string path;
};

TEST_F(InterruptedWrite, TheNextPassCompletesOnlyAPageCutShort) {
    struct Cut {
        const char* name;
        const std::string& newBytes;
        std::size_t written;
        bool truncated;
        const std::string& after; // the page once the pass has met it
        bool completed;
    };
    const Cut cuts[] = {
        {"nothing written", longer, 0, false, oldBytes, false},
        {"half of a longer content", longer, longer.size() / 2, false, longer, true},
        {"a longer content whole", longer, longer.size(), false, longer, false},
        {"a shorter content, not yet cut", shorter, shorter.size(), false, shorter, true},
        {"a shorter content, cut", shorter, shorter.size(), true, shorter, false},
    };
    for (const char* name : {"a.htm", "b.htm"})
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(cut.name) + ", met as " + name);
            writeBytes(path, oldBytes);
            const std::string journal = killDuringWrite(cut.newBytes, cut.written, cut.truncated);
            const std::size_t left = readBytes(path).size();
            ASSERT_TRUE(exists(journal));
            const std::optional<std::size_t> before = settle(name);
            EXPECT_EQ(readBytes(path), cut.after);
            EXPECT_EQ(before, cut.completed ? std::optional(left) : std::nullopt);
            EXPECT_FALSE(exists(journal));
        }
}

// A page put back as it was (a backup restored in place) is the pass's own to optimize with
// its own options: the killed run's new bytes never come back over it.
TEST_F(InterruptedWrite, APageRestoredToItsOldBytesIsLeftToThePass) {
    const std::string journal = killDuringWrite(longer, 9);
    writeBytes(path, oldBytes);
    EXPECT_EQ(settle("a.htm"), std::nullopt);
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_FALSE(exists(journal));
}

// A journal cut short was never finished, so its page was never touched.
TEST_F(InterruptedWrite, ATornJournalIsRemovedAndThePageKept) {
    const std::string journal = killDuringWrite(longer, 0);
    ::truncate(journal.c_str(), fileStatus(journal).st_size - 3);
    settle("a.htm");
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_FALSE(exists(journal));
}

// Bytes that are neither the old, the new nor a write cut short are another program's: they
// stay, the journal goes, and the page is reported.
TEST_F(InterruptedWrite, APageWrittenByAnotherProgramSinceKeepsItsContent) {
    // The second is as long as the old bytes, so that only their bytes tell them apart.
    for (const std::string& since :
         {std::string("edited since"), std::string(oldBytes.size(), 'x')}) {
        writeBytes(path, oldBytes);
        const std::string journal = killDuringWrite(longer, 9);
        writeBytes(path, since);
        try {
            settle("a.htm");
            ADD_FAILURE() << "not reported";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), cause::writtenAfterKill);
        }
        EXPECT_EQ(readBytes(path), since);
        EXPECT_FALSE(exists(journal));
    }
}

// A look-only pass (a check, a dry run) writes and removes nothing; a page cut short is
// reported as such.
TEST_F(InterruptedWrite, ALookOnlyPassChangesNothing) {
    const std::string journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(path);
    try {
        settle("b.htm", Settling::LookOnly);
        ADD_FAILURE() << "not reported";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::cutShort);
    }
    writeBytes(path, oldBytes);
    EXPECT_EQ(settle("a.htm", Settling::LookOnly), std::nullopt);
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_TRUE(exists(journal));
}

TEST_F(InterruptedWrite, AJournalInUseChangesNothing) {
    const std::string journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(path);
    const int holder = ::open(journal.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    settle("a.htm");
    EXPECT_EQ(readBytes(path), mixed);
    EXPECT_TRUE(exists(journal));
    ::close(holder);
}

// A journal under the page's name that speaks of another file (moved there by hand) is no
// journal of the page's: it goes, and the page stays as it is, unreported.
TEST_F(InterruptedWrite, AJournalOfAnotherFileUnderThePagesNameIsDropped) {
    const std::string journal = killDuringWrite(longer, 9);
    const std::string other = folder.write("other.htm", oldBytes);
    {
        const OpenPage otherPage = openPage(other, nullptr);
        JournalStore().begin(other, otherPage->identity(), oldBytes, longer).keep();
        const std::string otherJournal =
            state.path() + "/brisklet/" +
            journalName(otherPage->status.st_dev, otherPage->status.st_ino);
        ASSERT_EQ(::rename(otherJournal.c_str(), journal.c_str()), 0);
    }
    writeBytes(path, "edited since");
    EXPECT_EQ(settle("a.htm"), std::nullopt);
    EXPECT_EQ(readBytes(path), "edited since");
    EXPECT_FALSE(exists(journal));
}

// A journal of the page that a live save holds: a second write in place waits for nothing
// and is refused as such, the page untouched.
TEST_F(InterruptedWrite, AWriteInPlaceBesideALiveOneIsRefused) {
    const std::string journal = killDuringWrite(longer, 0);
    const int holder = ::open(journal.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    SaveBatch saves;
    try {
        saveInBatch(saves, path, longer);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::saveUnderWay);
    }
    ::close(holder);
    EXPECT_EQ(readBytes(path), oldBytes);
}

// The state folder is the user's alone: one that others could write, or a link, is passed
// over for the one under the home of the user's passwd entry.
TEST(StateFolder, IsUsedOnlyWhenItIsPrivate) {
    TempFolder base;
    ::setenv("XDG_STATE_HOME", base.path().c_str(), 1);
    const UniqueFd made = openStateFolder(StateFolder::Created);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(::fstat(made.get(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(fileStatus(base.file("brisklet")).st_ino, st.st_ino);

    struct Loose {
        const char* what;
        void (*make)(const TempFolder& base);
        bool needsRoot = false;
    };
    const Loose loose[] = {
        {"another user's",
         [](const TempFolder& b) { ::chown(b.file("brisklet").c_str(), 65534, 65534); }, true},
        {"writable by others",
         [](const TempFolder& b) { ::chmod(b.file("brisklet").c_str(), 0777); }},
        {"its base writable by others",
         [](const TempFolder& b) { ::chmod(b.path().c_str(), 0777); }},
        {"a link",
         [](const TempFolder& b) {
             ::rename(b.file("brisklet").c_str(), b.file("real").c_str());
             ::symlink("real", b.file("brisklet").c_str());
         }},
    };
    for (const Loose& l : loose) {
        SCOPED_TRACE(l.what);
        if (l.needsRoot && ::geteuid() != 0)
            continue; // only root gives a folder away
        TempFolder other;
        ::setenv("XDG_STATE_HOME", other.path().c_str(), 1);
        ::mkdir(other.file("brisklet").c_str(), 0700);
        l.make(other);
        const UniqueFd used = openStateFolder(StateFolder::Existing);
        struct stat usedStatus {};
        if (used && ::fstat(used.get(), &usedStatus) == 0) {
            EXPECT_NE(usedStatus.st_ino, fileStatus(other.file("brisklet")).st_ino);
            EXPECT_NE(usedStatus.st_ino,
                      ::stat(other.file("real").c_str(), &st) == 0 ? st.st_ino : 0);
        }
        ::chmod(other.path().c_str(), 0700);
    }
    ::unsetenv("XDG_STATE_HOME");
}

} // namespace
