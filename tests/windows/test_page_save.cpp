// The Win32 save of a page: whole or not at all, hard links kept, the read-only attribute
// and other programs' writers respected, a killed write in place completed by the next pass.
#include "base/errors.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/win32/journal.h"
#include "platform/win32/page_file.h"
#include "scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

const std::string oldBytes = " <p> \r\n\r\n x \r\n</p>\r\n";
const std::string newBytes = "<p>\r\nx\r\n</p>\r\n";

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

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

    ScratchFolder folder;
    fs::path page = folder.path() / L"page.htm";
};

TEST_F(PageSave, ThePageGetsItsNewContentAndNothingIsLeftBeside) {
    save(newBytes);
    EXPECT_EQ(readBytes(page), newBytes);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.htm"});
}

TEST_F(PageSave, AHardLinkedPageIsWrittenInPlaceForAllItsNames) {
    const fs::path other = folder.path() / L"other.htm";
    ASSERT_TRUE(CreateHardLinkW(other.c_str(), page.c_str(), nullptr));
    save(newBytes);
    EXPECT_EQ(readBytes(page), newBytes);
    EXPECT_EQ(readBytes(other), newBytes);
    EXPECT_EQ(linksOf(page), 2u);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"other.htm", "page.htm"}));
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
        Journal::keep(*opened, oldBytes, newBytes); // left behind, as by a kill
    }
    writeBytes(page, newBytes.substr(0, 5) + oldBytes.substr(5));
    SaveBatch saves;
    OpenPage opened = openPage(utf8Path(page), &saves);
    completeInterruptedWrite(*opened, saves);
    EXPECT_EQ(readPage(*opened), newBytes);
    opened.reset();
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.htm"});
}

} // namespace
