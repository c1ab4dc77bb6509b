// The viewer's read of a whole file on Windows: every byte, or "Cannot open file" with the
// path when another program writes the file or a link is refused; a reader beside it is no
// hindrance.
#include "base/causes.h"
#include "base/errors.h"
#include "file_bytes.h"
#include "other_owner.h"
#include "platform/file_access.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

class WholeFile : public testing::Test {
  protected:
    void SetUp() override {
        writeBytes(file(), bytes);
        fs::create_directory(scratch.path() / "folder.htm");
    }
    fs::path file() const { return scratch.path() / "page.htm"; }
    // Another program's handle of the page.
    HANDLE openedBy(DWORD access, DWORD sharing) const {
        return CreateFileW(file().c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    ScratchFolder scratch;
    const std::string bytes{"<p>a\0b</p>\r\n", 12};
};

TEST_F(WholeFile, GivesEveryByteNulBytesIncluded) {
    EXPECT_EQ(readWholeFile(utf8Path(file())), bytes);
}

TEST_F(WholeFile, IsReadBesideAnotherReader) {
    const HANDLE reader = openedBy(GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(readWholeFile(utf8Path(file())), bytes);
    CloseHandle(reader);
}

TEST_F(WholeFile, CannotBeOpenedWhileAnotherProgramWritesIt) {
    // A writer that lets others read and write beside it is a writer all the same.
    for (const DWORD sharing :
         {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        const HANDLE writer = openedBy(GENERIC_WRITE, sharing);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        try {
            readWholeFile(utf8Path(file()));
            ADD_FAILURE() << "read while written";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.what(), "Cannot open file " + utf8Path(file()));
            EXPECT_EQ(error.path(), utf8Path(file()));
            EXPECT_EQ(error.cause(), cause::beingWritten);
        }
        CloseHandle(writer);
    }
}

TEST_F(WholeFile, WhatIsNoFileCannotBeOpened) {
    for (const char* name : {"gone.htm", "folder.htm", "gone\\page.htm"}) {
        const std::string path = utf8Path(scratch.path() / name);
        EXPECT_FALSE(fileExists(path)) << name;
        try {
            readWholeFile(path);
            ADD_FAILURE() << name << " was read";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.what(), "Cannot open file " + path);
        }
    }
    EXPECT_TRUE(fileExists(utf8Path(file())));
    EXPECT_FALSE(fileExists(""));
}

// The link rule holds for the viewer too; a refused link is a file it cannot open.
TEST_F(WholeFile, ALinkOfAnotherOwnerCannotBeOpened) {
    const fs::path link = scratch.path() / "theirs.htm";
    if (!makeLink(link, file()) || !giveToAnotherOwner(link))
        GTEST_SKIP() << "this system makes no links that can be followed and given away";
    try {
        readWholeFile(utf8Path(link));
        ADD_FAILURE() << "read through the link";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.what(), "Cannot open file " + utf8Path(link));
        EXPECT_EQ(error.cause(), cause::foreignFileLink);
    }
}

} // namespace
