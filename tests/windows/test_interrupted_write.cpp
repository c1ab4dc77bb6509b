// Writes in place cut short by a kill: the journal left in the user's state folder lets the
// next run that meets the page, by any of its names, complete it, and nothing else. A page
// that holds its old or new bytes, or another program's, is never written from a journal;
// a journal that is torn or still in use changes no page; a look-only pass writes nothing.
#include "base/causes.h"
#include "base/errors.h"
#include "file_bytes.h"
#include "local_app_data.h"
#include "platform/page_file.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "platform/shared/system_types.h"
#include "platform/win32/journal.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <optional>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

const std::string oldBytes = "<p>\n  old content of the page\n</p>\n<!-- c -->\n";
const std::string longer = "<p>\r\nold content of the page\r\n</p>\r\n\r\n and some more\r\n";
const std::string shorter = "<p>\r\nold\r\n";

class InterruptedWrite : public testing::Test {
  protected:
    // A second hard link is what sends a page's save in place.
    void SetUp() override {
        writeBytes(page, oldBytes);
        ASSERT_TRUE(CreateHardLinkW((folder.path() / L"b.htm").c_str(), page.c_str(), nullptr));
    }

    // What a run killed while it wrote newBytes in place leaves: the journal, closed, in the
    // state folder, and the page with the first written bytes of the new content over the
    // old ones (and cut there when truncated). Gives the journal's path.
    fs::path killDuringWrite(const std::string& newBytes, std::size_t written,
                             bool truncated = false) {
        const FileIdentity identity = [&] {
            const OpenPage opened = openPage(utf8Path(page), nullptr);
            JournalStore().begin(*opened, oldBytes, newBytes).keep();
            return opened->identity();
        }();
        std::string left = newBytes.substr(0, written);
        if (!truncated && written < oldBytes.size())
            left += oldBytes.substr(written);
        writeBytes(page, left);
        return localAppData.stateFolder() / utf8Name(journalName(identity.volume, identity.file));
    }

    // A run's pass meeting the page by name: gives the size it reports as the page's before.
    std::optional<std::size_t> settle(const wchar_t* name, Settling settling = Settling::Complete) {
        const OpenPage opened = openPage(utf8Path(folder.path() / name), nullptr);
        SaveBatch saves;
        return settleInterruptedWrite(*opened, saves, settling);
    }

    ScratchLocalAppData localAppData;
    ScratchFolder folder;
    fs::path page = folder.path() / L"a.htm";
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
    for (const wchar_t* name : {L"a.htm", L"b.htm"})
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(cut.name) + ", met as " + utf8Path(name));
            writeBytes(page, oldBytes);
            const fs::path journal = killDuringWrite(cut.newBytes, cut.written, cut.truncated);
            const std::size_t left = readBytes(page).size();
            ASSERT_TRUE(fs::exists(journal));
            const std::optional<std::size_t> before = settle(name);
            EXPECT_EQ(readBytes(page), cut.after);
            EXPECT_EQ(before, cut.completed ? std::optional(left) : std::nullopt);
            EXPECT_FALSE(fs::exists(journal));
        }
}

// A journal cut short was never finished, so its page was never touched.
TEST_F(InterruptedWrite, ATornJournalIsRemovedAndThePageKept) {
    const fs::path journal = killDuringWrite(longer, 0);
    fs::resize_file(journal, fs::file_size(journal) - 3);
    settle(L"a.htm");
    EXPECT_EQ(readBytes(page), oldBytes);
    EXPECT_FALSE(fs::exists(journal));
}

// Bytes that are neither the old, the new nor a write cut short are another program's: they
// stay, the journal goes, and the page is reported.
TEST_F(InterruptedWrite, APageWrittenByAnotherProgramSinceKeepsItsContent) {
    const fs::path journal = killDuringWrite(longer, 9);
    const std::string since(oldBytes.size(), 'x');
    writeBytes(page, since);
    try {
        settle(L"a.htm");
        ADD_FAILURE() << "not reported";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::writtenAfterKill);
    }
    EXPECT_EQ(readBytes(page), since);
    EXPECT_FALSE(fs::exists(journal));
}

// A look-only pass (a check, a dry run) writes and removes nothing; a page cut short is
// reported as such.
TEST_F(InterruptedWrite, ALookOnlyPassChangesNothing) {
    const fs::path journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(page);
    try {
        settle(L"b.htm", Settling::LookOnly);
        ADD_FAILURE() << "not reported";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::cutShort);
    }
    EXPECT_EQ(readBytes(page), mixed);
    EXPECT_TRUE(fs::exists(journal));
}

// A save under way holds its journal open to nobody else: the page is refused, in every
// mode, and stays as it is.
TEST_F(InterruptedWrite, AJournalInUseRefusesThePage) {
    const fs::path journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(page);
    const HANDLE holder =
        CreateFileW(journal.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    for (const Settling settling : {Settling::Complete, Settling::LookOnly}) {
        try {
            settle(L"a.htm", settling);
            ADD_FAILURE() << "not refused";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), cause::saveUnderWay);
        }
    }
    EXPECT_EQ(readBytes(page), mixed);
    CloseHandle(holder);
    EXPECT_TRUE(fs::exists(journal));
}

// Two look-only runs share a leftover journal; a run that may write is refused beside one.
TEST_F(InterruptedWrite, ALookOnlyRunSharesTheJournalWithLookOnlyRunsAlone) {
    const fs::path journal = killDuringWrite(longer, 9);
    const std::string mixed = readBytes(page);
    const HANDLE checker = CreateFileW(journal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(checker, INVALID_HANDLE_VALUE);
    try {
        settle(L"b.htm", Settling::LookOnly);
        ADD_FAILURE() << "not reported";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::cutShort);
    }
    try {
        settle(L"a.htm");
        ADD_FAILURE() << "not refused";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::saveUnderWay);
    }
    CloseHandle(checker);
    EXPECT_EQ(readBytes(page), mixed);
    EXPECT_TRUE(fs::exists(journal));
}

} // namespace
