// The Win32 save of a page: whole or not at all, hard links kept, the read-only attribute
// and other programs' writers respected, a killed write in place completed by the next pass.
#include "base/causes.h"
#include "base/errors.h"
#include "file_bytes.h"
#include "local_app_data.h"
#include "other_owner.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/shared/system_types.h"
#include "platform/win32/journal.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <iostream>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

const std::string oldBytes = " <p> \r\n\r\n x \r\n</p>\r\n";
const std::string newBytes = "<p>\r\nx\r\n</p>\r\n";

DWORD linksOf(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return information.nNumberOfLinks;
}

class PageSave : public testing::Test {
  protected:
    void SetUp() override { writeBytes(page, oldBytes); }

    void save(const std::string& bytes) {
        SaveBatch saves;
        OpenPage opened = openPage(utf8Path(page), &saves);
        readPage(*opened);
        savePage(std::move(opened), bytes, saves);
        saves.commit();
    }

    ScratchLocalAppData localAppData;
    ScratchFolder folder;
    fs::path page = folder.path() / L"page.htm";
};

// The temporary file is hidden while it waits; the page that it becomes must not be, or
// the next run's listing would pass it over.
TEST_F(PageSave, ThePageGetsItsNewContentAndNothingIsLeftBeside) {
    save(newBytes);
    EXPECT_EQ(readBytes(page), newBytes);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.htm"});
    EXPECT_EQ(GetFileAttributesW(page.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(PageSave, AHardLinkedPageIsWrittenInPlaceForAllItsNames) {
    const fs::path other = folder.path() / L"other.htm";
    ASSERT_TRUE(CreateHardLinkW(other.c_str(), page.c_str(), nullptr));
    save(newBytes);
    EXPECT_EQ(readBytes(page), newBytes);
    EXPECT_EQ(readBytes(other), newBytes);
    EXPECT_EQ(linksOf(page), 2u);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"other.htm", "page.htm"}));
    EXPECT_EQ(namesIn(localAppData.stateFolder()), std::vector<std::string>{});
}

// The journal of a write in place goes only where nobody else has a say: without such a
// state folder the page is refused, and nothing is written anywhere.
TEST_F(PageSave, AWriteInPlaceWithoutAPrivateStateFolderIsRefused) {
    ASSERT_TRUE(CreateHardLinkW((folder.path() / L"other.htm").c_str(), page.c_str(), nullptr));
    const std::wstring relative = L"AppData\\Local";
    struct Case {
        const char* what;
        const wchar_t* localAppData;
        bool (*prepare)(const fs::path& stateFolder);
    };
    const Case cases[] = {
        {"no LOCALAPPDATA", nullptr, nullptr},
        {"a relative LOCALAPPDATA", relative.c_str(), nullptr},
        {"a file in its place", localAppData.path().c_str(),
         [](const fs::path& state) {
             writeBytes(state, "x");
             return true;
         }},
        {"another's folder", localAppData.path().c_str(),
         [](const fs::path& state) {
             return fs::create_directory(state) && giveToAnotherOwner(state);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove(localAppData.stateFolder(), ignored);
        ScratchLocalAppData::set(c.localAppData);
        if (c.prepare && !c.prepare(localAppData.stateFolder())) {
            std::cout << c.what << ": not made on this system\n";
            continue;
        }
        try {
            save(newBytes);
            ADD_FAILURE() << "written";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), cause::noStateFolder);
        }
        EXPECT_EQ(readBytes(page), oldBytes);
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"other.htm", "page.htm"}));
    }
}

TEST_F(PageSave, AReadOnlyPageIsRefusedAndKeepsItsContent) {
    ASSERT_TRUE(SetFileAttributesW(page.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(save(newBytes), EFCreateError);
    SetFileAttributesW(page.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readBytes(page), oldBytes);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.htm"});
}

TEST_F(PageSave, APageThatAnotherProgramWritesIsNotOpened) {
    const HANDLE writer =
        CreateFileW(page.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_THROW(save(newBytes), EFOpenError);
    CloseHandle(writer);
    EXPECT_EQ(readBytes(page), oldBytes);
}

TEST_F(PageSave, ATextWithANulByteIsRefusedWhole) {
    writeBytes(page, std::string("a\0b\r\n", 5));
    SaveBatch saves;
    OpenPage opened = openPage(utf8Path(page), &saves);
    EXPECT_THROW(readPage(*opened), ENulByteError);
}

// What a run killed while it wrote newBytes in place leaves: the journal, closed, and the
// page with the first bytes of the new content over the old ones.
TEST_F(PageSave, AWriteInPlaceCutShortIsCompletedByTheNextPass) {
    {
        OpenPage opened = openPage(utf8Path(page), nullptr);
        readPage(*opened);
        JournalStore journals;
        journals.begin(*opened, oldBytes, newBytes).keep(); // left behind, as by a kill
    }
    writeBytes(page, newBytes.substr(0, 5) + oldBytes.substr(5));
    SaveBatch saves;
    OpenPage opened = openPage(utf8Path(page), &saves);
    settleInterruptedWrite(*opened, saves, Settling::Complete);
    EXPECT_EQ(readPage(*opened), newBytes);
    opened.reset();
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.htm"});
    EXPECT_EQ(namesIn(localAppData.stateFolder()), std::vector<std::string>{});
}

} // namespace
