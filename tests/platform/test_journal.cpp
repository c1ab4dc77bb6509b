// Writes in place cut short by a kill: the journal left in the user's state folder lets the
// next run that meets the page, by any of its names, complete it, and nothing else. A page
// that holds its old or new bytes, or another program's, is never written from a journal;
// a journal that is torn or still in use changes no page; a look-only pass writes nothing.
#include "base/causes.h"
#include "base/errors.h"
#include "platform/linux/journal.h"
#include "platform/linux/page_file.h"
#include "platform/linux/state_folder.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "support/loop_file_system.h"
#include "support/page_saves.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string oldBytes = "<p>\n  old content of the page\n</p>\n<!-- c -->\n";
const std::string longer = "<p>\r\nold content of the page\r\n</p>\r\n\r\n and some more\r\n";
const std::string shorter = "<p>\r\nold\r\n";

bool exists(const std::string& file) {
    return ::access(file.c_str(), F_OK) == 0;
}

std::string journalNameOf(const PageFile& page) {
    return journalName(fileSystemIdOf(page.file.get(), page.status), page.status.st_ino);
}

// What a run killed while it wrote newBytes in place of the page at path (which holds
// before) leaves: the journal, unlocked, in the state folder, and the page with the first
// written bytes of the new content over the old one. Gives the journal's name.
std::string leaveKilledWrite(const std::string& path, const std::string& before,
                             const std::string& newBytes, std::size_t written,
                             bool truncated = false) {
    const OpenPage page = openPage(path, nullptr);
    JournalStore journals;
    journals.begin(*page, before, newBytes).keep();
    const int writer = ::open(path.c_str(), O_WRONLY);
    EXPECT_EQ(::pwrite(writer, newBytes.data(), written, 0), static_cast<ssize_t>(written));
    if (truncated) {
        EXPECT_EQ(::ftruncate(writer, static_cast<off_t>(written)), 0);
    }
    ::close(writer);
    return journalNameOf(*page);
}

// A run's pass meeting the page at path: gives the size it reports as the page's before.
std::optional<std::size_t> settleAt(const std::string& path,
                                    Settling settling = Settling::Complete) {
    const OpenPage page = openPage(path, nullptr);
    SaveBatch saves;
    return settleInterruptedWrite(*page, saves, settling);
}

// What a write of the new bytes over the old ones leaves when cut short (pwrite from the
// start in pieces, then ftruncate), and pages that only look like it.
TEST(CutShortWrite, IsOnlyWhatTheWriteLeaves) {
    const std::string old = "abcdefghij";
    const std::string cut = "ABCDE";
    const std::string grown = "ABCDEFGHIJKLMNO";
    const std::string page = "<p>a</p>   <!-- removed -->\n<p>last</p>\n";
    struct Case {
        const char* what;
        std::string now;
        const std::string& from;
        const std::string& to;
        bool cutShort;
    };
    const Case cases[] = {
        {"nothing written", old, old, cut, true},
        {"shrinking, 3 bytes written", "ABCdefghij", old, cut, true},
        {"shrinking, all written, not yet cut", "ABCDEfghij", old, cut, true},
        {"shrinking, cut", cut, old, cut, true},
        {"growing, 3 bytes written", "ABCdefghij", old, grown, true},
        {"growing, up to the old end", "ABCDEFGHIJ", old, grown, true},
        {"growing, past the old end", "ABCDEFGHIJKL", old, grown, true},
        {"growing, whole", grown, old, grown, true},
        {"empty new bytes, cut", "", old, "", true},
        {"shrinking, cut before all was written", "ABC", old, cut, false},
        {"a mix of old and new bytes", "ABcdEfghij", old, cut, false},
        {"new bytes, old ones, new ones", "ABCdeFGHIJKL", old, grown, false},
        {"one byte edited in the middle", "ABCdeXghij", old, cut, false},
        {"the old bytes without their end", "abcdefgh", old, cut, false},
        {"the old bytes grown", "abcdefghijk", old, grown, false},
        {"the author cut the last line", page.substr(0, page.find("<p>last")), page,
         "<p>a</p>\n<p>last</p>\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isCutShortWrite(c.now, c.from, c.to), c.cutShort) << c.what;
}

// A page's size and times tell that it holds its journal's old bytes only when the journal
// was written well after them: within a clock's step, a write leaves them as they were.
TEST(StillHoldsOldBytes, OnlyWhenTheJournalCameWellAfter) {
    const JournaledFile recorded{7, 12, 99, {100, 5}, 40, {200, 1}, {200, 2}};
    struct Case {
        const char* what;
        JournaledFile now;
        FileTime journalMade;
        bool holdsOld;
    };
    JournaledFile written = recorded;
    written.modified = {300, 0};
    JournaledFile grown = recorded;
    grown.size = 41;
    JournaledFile another = recorded;
    another.generation = 100;
    const Case cases[] = {
        {"as recorded, the journal a minute later", recorded, {260, 0}, true},
        {"as recorded, the journal in the same second", recorded, {200, 900}, false},
        {"as recorded, the journal within the step", recorded, {202, 0}, false},
        {"written since", written, {260, 0}, false},
        {"grown since", grown, {260, 0}, false},
        {"another file", another, {260, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stillHoldsOldBytes(recorded, c.now, c.journalMade), c.holdsOld) << c.what;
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
        return state.path() + "/brisklet/" +
               leaveKilledWrite(path, oldBytes, newBytes, written, truncated);
    }

    std::optional<std::size_t> settle(const std::string& name,
                                      Settling settling = Settling::Complete) {
        return settleAt(folder.file(name), settling);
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

// A journal that another run holds refuses the page in every mode: a live save holds it
// exclusively, a check or a dry run shared, and only two runs that both look share it. Taken
// for "no journal", the page's half-written bytes would be saved as its content.
TEST_F(InterruptedWrite, AJournalHeldByAnotherRunRefusesThePage) {
    struct Holder {
        const char* who;
        int lock;
        Settling settling;
        const char* cause;
    };
    const Holder holders[] = {
        {"a live save, beside a run that may write", LOCK_EX, Settling::Complete,
         cause::saveUnderWay},
        {"a live save, beside a check", LOCK_EX, Settling::LookOnly, cause::saveUnderWay},
        {"a check, beside a run that may write", LOCK_SH, Settling::Complete, cause::saveUnderWay},
        {"a check, beside another check", LOCK_SH, Settling::LookOnly, cause::cutShort},
    };
    const std::string journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(path);
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.who);
        const UniqueFd holder(::open(journal.c_str(), O_RDONLY));
        ASSERT_EQ(::flock(holder.get(), h.lock | LOCK_NB), 0);
        try {
            settle("a.htm", h.settling);
            ADD_FAILURE() << "not refused";
        } catch (const EFCreateError& error) {
            EXPECT_STREQ(error.cause().c_str(), h.cause);
        }
        EXPECT_EQ(readBytes(path), mixed);
        EXPECT_TRUE(exists(journal));
    }
}

// The journal of a page that another program wrote since the kill is the writing run's to
// drop and report; a look-only pass leaves it, and the page, as they are.
TEST_F(InterruptedWrite, ALookOnlyPassKeepsTheJournalOfAPageWrittenSince) {
    const std::string journal = killDuringWrite(longer, 9);
    writeBytes(path, "edited since");
    EXPECT_EQ(settle("a.htm", Settling::LookOnly), std::nullopt);
    EXPECT_TRUE(exists(journal));
    EXPECT_EQ(readBytes(path), "edited since");
}

// Killed before the page's first write, the save left its journal and the old page; the
// author then cut the page's last line in place. The page is a part of its old bytes, which
// no cut-short write leaves: the cut stays and is reported.
TEST_F(InterruptedWrite, AnEditAfterAKillBeforeTheFirstWriteStays) {
    const std::string page = "<p>a</p>   <!-- a comment that the save removes -->\n<p>last</p>\n";
    const std::string saved = "<p>a</p>\n<p>last</p>\n";
    const std::string cut = page.substr(0, page.find("<p>last"));
    writeBytes(path, page);
    const std::string journal = [&] {
        const OpenPage opened = openPage(path, nullptr);
        JournalStore().begin(*opened, page, saved).keep();
        return state.path() + "/brisklet/" + journalNameOf(*opened);
    }();
    writeBytes(path, cut);
    try {
        settle("b.htm");
        ADD_FAILURE() << "not reported";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::writtenAfterKill);
    }
    EXPECT_EQ(readBytes(path), cut);
    EXPECT_FALSE(exists(journal));
}

// A journal under the page's name that speaks of another file (moved there by hand) is no
// journal of the page's: it goes, and the page stays as it is, unreported.
TEST_F(InterruptedWrite, AJournalOfAnotherFileUnderThePagesNameIsDropped) {
    const std::string journal = killDuringWrite(longer, 9);
    const std::string other = folder.write("other.htm", oldBytes);
    {
        const OpenPage otherPage = openPage(other, nullptr);
        JournalStore().begin(*otherPage, oldBytes, longer).keep();
        const std::string otherJournal = state.path() + "/brisklet/" + journalNameOf(*otherPage);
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

// The checksum a journal's header ends with, over its fields and then its name, old and new
// bytes.
std::uint64_t journalChecksum(const std::vector<std::uint64_t>& fields,
                              std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3u; };
    for (const std::uint64_t field : fields)
        mix(field);
    for (std::string_view part : parts) {
        std::uint64_t word = 0;
        for (; part.size() >= 8; part.remove_prefix(8)) {
            std::memcpy(&word, part.data(), 8);
            mix(word);
        }
        for (const char byte : part)
            mix(static_cast<unsigned char>(byte));
        mix(0xff);
    }
    return hash;
}

std::string asBytes(const std::vector<std::uint64_t>& words) {
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 8);
}

// A journal as the first format wrote it, before journals recorded more of their page than
// its device and number: its header, the name, the old and the new bytes.
std::string firstFormatJournal(const struct stat& page, const std::string& name,
                               const std::string& before, const std::string& after) {
    std::vector<std::uint64_t> fields = {page.st_dev, page.st_ino, name.size(), before.size(),
                                         after.size()};
    fields.push_back(journalChecksum(fields, {name, before, after}));
    return "BRISKLET-JNL-01\n" + asBytes(fields) + name + before + after;
}

// The journal as the second format wrote it, before journals recorded their page's device
// and the nonce of its mark: the same fields but those two, which end the header of today's
// journals.
std::string asSecondFormat(const std::string& journal) {
    constexpr std::size_t magicSize = 16, fieldCount = 15;
    std::vector<std::uint64_t> fields(fieldCount);
    std::memcpy(fields.data(), journal.data() + magicSize, fieldCount * 8);
    const std::string rest = journal.substr(magicSize + (fieldCount + 3) * 8);
    const std::size_t nameSize = fields[12], oldSize = fields[13];
    fields.push_back(
        journalChecksum(fields, {rest.substr(0, nameSize), rest.substr(nameSize, oldSize),
                                 rest.substr(nameSize + oldSize)}));
    return "BRISKLET-JNL-02\n" + asBytes(fields) + rest;
}

// A journal of the second format, left by a run before an upgrade, completes its page.
TEST_F(InterruptedWrite, AJournalOfTheSecondFormatCompletesItsPage) {
    const std::string journal = killDuringWrite(longer, 9);
    writeBytes(journal, asSecondFormat(readBytes(journal)));
    ASSERT_EQ(readBytes(journal).substr(0, 16), "BRISKLET-JNL-02\n");
    EXPECT_EQ(settle("b.htm"), std::optional(oldBytes.size()));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_FALSE(exists(journal));
}

// A journal of the first format, left by a run before an upgrade, knows its page by device
// and number alone: it completes the page only from an exact state of a cut-short write, and
// leaves any other page as it is, reported.
TEST_F(InterruptedWrite, AJournalOfTheFirstFormatCompletesOnlyACutShortWrite) {
    struct Case {
        const char* what;
        std::string page;
        std::string after;
        bool reported;
    };
    const Case cases[] = {
        {"cut short", longer.substr(0, 9) + oldBytes.substr(9), longer, false},
        {"edited since: two bytes appended", oldBytes + longer.substr(oldBytes.size(), 2),
         oldBytes + longer.substr(oldBytes.size(), 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.page);
        const struct stat page = fileStatus(path);
        ::mkdir(state.file("brisklet").c_str(), 0700);
        const std::string journal = state.file("brisklet/" + journalName(page.st_dev, page.st_ino));
        writeBytes(journal, firstFormatJournal(page, path, oldBytes, longer));
        bool reported = false;
        try {
            EXPECT_EQ(settle("b.htm"), c.reported ? std::nullopt : std::optional(c.page.size()));
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), cause::writtenAfterKill);
            reported = true;
        }
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_FALSE(exists(journal));
    }
}

// A page on a real ext4 file system, which gives each file a generation and a birth time
// (root only: it is mounted from an image).
class JournalOnExt4 : public testing::Test {
  protected:
    void SetUp() override {
        if (!disk.mounted())
            GTEST_SKIP() << "no ext4 file system to test on: " << disk.failure();
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        writeBytes(path, oldBytes);
        ASSERT_EQ(::link(path.c_str(), (disk.path() + "/b.htm").c_str()), 0);
    }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    LoopFileSystem disk;
    TempFolder state;
    std::string path = disk.path() + "/a.htm";
};

// The page of a killed save is gone, and a later file took its number: the journal speaks
// of another file, whatever that file holds, and is never applied to it.
TEST_F(JournalOnExt4, AJournalIsNotAppliedToALaterFileOnItsPagesNumber) {
    const std::string journal =
        state.file("brisklet/" + leaveKilledWrite(path, oldBytes, longer, 9));
    const std::string mixed = readBytes(path);
    const ino_t number = fileStatus(path).st_ino;
    ::unlink(path.c_str());
    ::unlink((disk.path() + "/b.htm").c_str());
    const std::string later = disk.path() + "/later.htm";
    writeBytes(later, mixed);
    if (fileStatus(later).st_ino != number)
        GTEST_SKIP() << "ext4 gave the later file another number";
    EXPECT_EQ(settleAt(later), std::nullopt);
    EXPECT_EQ(readBytes(later), mixed);
    EXPECT_FALSE(exists(journal));
}

// Mounted again from another loop device, the page has another device number: its journal
// is found all the same, by the file system's own id.
TEST_F(JournalOnExt4, AJournalIsFoundAfterARemountOnAnotherDevice) {
    leaveKilledWrite(path, oldBytes, longer, 9);
    const dev_t before = fileStatus(path).st_dev;
    disk.remountOnAnotherDevice();
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    ASSERT_NE(fileStatus(path).st_dev, before);
    EXPECT_TRUE(settleAt(disk.path() + "/b.htm"));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_EQ(folderNames(state.file("brisklet")), std::set<std::string>{});
}

// Mounted again from another loop device, the page's old device now holds another file
// system: the journal is the page's all the same.
TEST_F(JournalOnExt4, AJournalIsFoundWhenItsOldDeviceHoldsAnotherFileSystem) {
    leaveKilledWrite(path, oldBytes, longer, 9);
    const dev_t before = fileStatus(path).st_dev;
    disk.remountOnAnotherDevice();
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    const LoopFileSystem another;
    ASSERT_TRUE(another.mounted()) << another.failure();
    if (fileStatus(another.path()).st_dev != before)
        GTEST_SKIP() << "the other file system went to another loop device";
    EXPECT_TRUE(settleAt(disk.path() + "/b.htm"));
    EXPECT_EQ(readBytes(path), longer);
}

// A copy of the file system (its image copied, a snapshot) mounted beside it has the same id
// and the same page, which still holds the old bytes: a run on the copy optimizes that page as
// its own (in place behind a journal of its own) and leaves the original's journal, which
// then completes the original.
TEST_F(JournalOnExt4, ACopyMountedBesideLeavesTheOriginalsJournal) {
    LoopFileSystem copy(LoopFileSystem::CopyOf{disk});
    ASSERT_TRUE(copy.mounted()) << copy.failure();
    const std::string copied = copy.path() + "/a.htm";
    ASSERT_NE(fileStatus(copied).st_dev, fileStatus(path).st_dev);
    const std::string journal =
        state.file("brisklet/" + leaveKilledWrite(path, oldBytes, longer, 9));
    for (const Settling settling : {Settling::LookOnly, Settling::Complete}) {
        EXPECT_EQ(settleAt(copy.path() + "/b.htm", settling), std::nullopt);
        EXPECT_EQ(readBytes(copied), oldBytes);
        EXPECT_TRUE(exists(journal));
    }
    // A write in place on the copy, killed too, has a journal of its own, which completes it.
    const std::string original = journal.substr(journal.rfind('/') + 1);
    leaveKilledWrite(copied, oldBytes, shorter, 5);
    EXPECT_EQ(folderNames(state.file("brisklet")).size(), 2u);
    EXPECT_TRUE(settleAt(copy.path() + "/b.htm"));
    EXPECT_EQ(readBytes(copied), shorter);
    EXPECT_EQ(folderNames(state.file("brisklet")), std::set<std::string>{original});
    EXPECT_TRUE(settleAt(disk.path() + "/b.htm"));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_FALSE(exists(journal));
}

// The kill came first and the copy after: the copy's page carries the original's mark of
// the write, which leads to the original's journal. The copy's page waits, untouched, and
// the journal stays for the original, which it completes.
TEST_F(JournalOnExt4, ACopyOfAMarkedPageLeavesTheOriginalsJournal) {
    std::string journal;
    {
        const OpenPage page = openPage(path, nullptr);
        JournalStore journals;
        JournalStore::Journal made = journals.begin(*page, oldBytes, longer);
        made.markPage(*page, PageWriter{UniqueFd(::open(path.c_str(), O_WRONLY))});
        made.keep();
        journal = state.file("brisklet/" + journalNameOf(*page));
    }
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(writer, longer.data(), 9, 0), 9);
    ::close(writer);
    const std::string mixed = readBytes(path);
    LoopFileSystem copy(LoopFileSystem::CopyOf{disk});
    ASSERT_TRUE(copy.mounted()) << copy.failure();
    const std::string copied = copy.path() + "/a.htm";
    for (const Settling settling : {Settling::LookOnly, Settling::Complete}) {
        EXPECT_THROW(settleAt(copy.path() + "/b.htm", settling), EFCreateError);
        EXPECT_EQ(readBytes(copied), mixed);
        EXPECT_TRUE(exists(journal));
    }
    EXPECT_TRUE(settleAt(disk.path() + "/b.htm"));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_FALSE(exists(journal));
}

// A run killed without $XDG_STATE_HOME left its journal under $HOME; the next run has
// $XDG_STATE_HOME set (a login shell after a cron job) and completes the page all the same.
TEST(StateFolders, AJournalIsFoundWhateverTheRunsEnvironment) {
    const std::optional<std::string> home =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const TempFolder ownHome;
    const TempFolder stateHome;
    const TempFolder folder;
    ::setenv("HOME", ownHome.path().c_str(), 1);
    ::unsetenv("XDG_STATE_HOME");
    const std::string path = folder.write("a.htm", oldBytes);
    ::link(path.c_str(), folder.file("b.htm").c_str());
    const std::string journal =
        ownHome.file(".local/state/brisklet/" + leaveKilledWrite(path, oldBytes, longer, 9));
    ASSERT_TRUE(exists(journal));
    ::setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
    EXPECT_TRUE(settleAt(folder.file("b.htm")));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_FALSE(exists(journal));
    ::unsetenv("XDG_STATE_HOME");
    if (home)
        ::setenv("HOME", home->c_str(), 1);
}

// A run killed with $XDG_STATE_HOME set (to the state folder under the passwd home, spelled
// out) left its journal there; the next run, a cron job's, has no $XDG_STATE_HOME and
// another $HOME with a state folder of its own, and completes the page all the same.
TEST(StateFolders, AJournalLeftWithXdgSetIsFoundWithoutIt) {
    if (!isRoot())
        GTEST_SKIP() << "only root can make the user whose passwd home this needs";
    const ThrowawayUser user;
    const ActingAs acting(user);
    const TempFolder cronHome;
    const TempFolder folder;
    std::filesystem::create_directories(cronHome.file(".local/state/brisklet"));
    const std::string passwdState = user.home() + "/.local/state";
    std::filesystem::create_directories(passwdState);
    const std::string path = folder.write("a.htm", oldBytes);
    ::link(path.c_str(), folder.file("b.htm").c_str());
    ::setenv("XDG_STATE_HOME", passwdState.c_str(), 1);
    ::setenv("HOME", cronHome.path().c_str(), 1);
    const std::string journal =
        passwdState + "/brisklet/" + leaveKilledWrite(path, oldBytes, longer, 9);
    ASSERT_TRUE(exists(journal));
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(settleAt(folder.file("b.htm")));
    EXPECT_EQ(readBytes(path), longer);
    EXPECT_FALSE(exists(journal));
}

// The state folder is the user's alone: it, its base and every folder above are the user's
// or root's, none writable by others but a sticky one above the base, and every link on the
// way the user's or root's; otherwise nobody else could move it between the save that puts a
// journal in it and the run that looks for it. A folder that fails is passed over.
TEST(StateFolder, IsUsedOnlyWhereNobodyElseCanMoveIt) {
    struct Place {
        const char* what;
        const char* base; // $XDG_STATE_HOME below the test's folder, made 0700 down to it
        void (*loosen)(const TempFolder& top);
        bool used;
        bool needsRoot = false;
    };
    const Place places[] = {
        {"private", "base", [](const TempFolder&) {}, true},
        {"another user's", "base",
         [](const TempFolder& t) { ::chown(t.file("base/brisklet").c_str(), 65534, 65534); }, false,
         true},
        {"writable by others", "base",
         [](const TempFolder& t) { ::chmod(t.file("base/brisklet").c_str(), 0777); }, false},
        {"writable by its group", "base",
         [](const TempFolder& t) { ::chmod(t.file("base/brisklet").c_str(), 0770); }, false},
        {"a link", "base",
         [](const TempFolder& t) {
             ::rename(t.file("base/brisklet").c_str(), t.file("base/real").c_str());
             ::symlink("real", t.file("base/brisklet").c_str());
         },
         false},
        {"its base writable by others", "base",
         [](const TempFolder& t) { ::chmod(t.file("base").c_str(), 0777); }, false},
        {"its base another user's", "base",
         [](const TempFolder& t) {
             ::chown(t.file("base").c_str(), 65534, 65534);
             ::chmod(t.file("base").c_str(), 0755);
         },
         false, true},
        {"under a sticky folder that all may write", "shared/base",
         [](const TempFolder& t) { ::chmod(t.file("shared").c_str(), 01777); }, true},
        {"under a folder that all may write", "shared/base",
         [](const TempFolder& t) { ::chmod(t.file("shared").c_str(), 0777); }, false},
        {"its base the user's own link", "link",
         [](const TempFolder& t) { ::symlink("base", t.file("link").c_str()); }, true},
        {"its base another user's link", "link",
         [](const TempFolder& t) {
             ::symlink("base", t.file("link").c_str());
             ::lchown(t.file("link").c_str(), 65534, 65534);
         },
         false, true},
        {"another user's link above its base", "link/base",
         [](const TempFolder& t) {
             ::rename(t.file("link").c_str(), t.file("real").c_str());
             ::symlink("real", t.file("link").c_str());
             ::lchown(t.file("link").c_str(), 65534, 65534);
         },
         false, true},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        if (p.needsRoot && ::geteuid() != 0)
            continue; // only root gives a folder or a link away
        const TempFolder top;
        const std::string base = top.file(p.base);
        std::filesystem::create_directories(base + "/brisklet");
        for (std::string folder = base + "/brisklet"; folder != top.path();
             folder = folder.substr(0, folder.rfind('/')))
            ::chmod(folder.c_str(), 0700);
        const struct stat stateFolder = fileStatus(base + "/brisklet");
        p.loosen(top);
        ::setenv("XDG_STATE_HOME", base.c_str(), 1);
        const UniqueFd used = openStateFolder(StateFolder::Existing);
        struct stat usedStatus {};
        const bool isIt = used && ::fstat(used.get(), &usedStatus) == 0 &&
                          usedStatus.st_dev == stateFolder.st_dev &&
                          usedStatus.st_ino == stateFolder.st_ino;
        EXPECT_EQ(isIt, p.used);
        const std::vector<UniqueFd> searched = openStateFolders();
        EXPECT_EQ(std::any_of(searched.begin(), searched.end(),
                              [&](const UniqueFd& fd) {
                                  struct stat st {};
                                  return ::fstat(fd.get(), &st) == 0 &&
                                         st.st_ino == stateFolder.st_ino &&
                                         st.st_dev == stateFolder.st_dev;
                              }),
                  p.used);
        std::filesystem::permissions(top.path(), std::filesystem::perms::owner_all);
    }
    ::unsetenv("XDG_STATE_HOME");
}

} // namespace
