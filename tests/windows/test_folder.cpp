// Folders held open for a run on Windows: listed, gone down into and read from by the
// held folder, links and junctions passed over below it, and links on the given path
// followed only when their owner owns what they lead to.
#include "base/causes.h"
#include "base/errors.h"
#include "file_bytes.h"
#include "other_owner.h"
#include "platform/folder.h"
#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <utility>
#include <windows.h>

namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

class HeldFolder : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"b.htm", "A.html", "c.txt", ".hidden.htm"})
            writeBytes(file(name), "x");
        fs::create_directory(file("Zed"));
        fs::create_directory(file(".git"));
    }
    fs::path file(std::string_view name) const { return top.path() / utf8Name(name); }
    std::string path(std::string_view name) const { return utf8Path(file(name)); }

    ScratchFolder top;
};

TEST_F(HeldFolder, ListsItsFilesAndSubfolders) {
    const OpenFolder held = openFolder(utf8Path(top.path()));
    EXPECT_EQ(folderPath(*held), utf8Path(top.path()));
    EXPECT_EQ(listMatchingFiles(*held, "*.htm*"), (Names{"A.html", "b.htm"}));
    EXPECT_EQ(listMatchingFiles(*held, "a*;*.html"), (Names{"A.html", "A.html"}));
    EXPECT_EQ(listSubfolders(*held), (Names{"Zed"}));
}

TEST_F(HeldFolder, WhatIsNoFolderIsAnInvalidName) {
    for (const char* name : {"gone", "gone\\deeper", "b.htm"}) {
        try {
            openFolder(path(name));
            ADD_FAILURE() << name << " was opened";
        } catch (const EInOutError& error) {
            EXPECT_STREQ(error.what(), "Invalid filename") << name;
        }
    }
}

// Only real folders are gone down into: a junction or a link is no folder of its own.
TEST_F(HeldFolder, ASubfolderIsAFolderOfItsOwn) {
    const OpenFolder held = openFolder(utf8Path(top.path()));
    const OpenFolder zed = openSubfolder(held, "Zed");
    ASSERT_NE(zed, nullptr);
    EXPECT_EQ(folderPath(*zed), path("Zed"));
    Names notOnes{"b.htm", "gone"};
    if (CreateSymbolicLinkW(file("zlink").c_str(), file("Zed").c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                                SYMBOLIC_LINK_FLAG_DIRECTORY))
        notOnes.push_back("zlink");
    for (const std::string& notOne : notOnes)
        EXPECT_EQ(openSubfolder(held, notOne), nullptr) << notOne;
}

TEST_F(HeldFolder, ARunTargetIsTheFolderOrThePageThatWasReached) {
    const RunTarget folder = openRunTarget(utf8Path(top.path()));
    ASSERT_NE(folder.folder, nullptr);
    EXPECT_EQ(folderPath(*folder.folder), utf8Path(top.path()));
    for (const std::string& given : {path("b.htm"), utf8Path(top.path()) + "/b.htm"}) {
        const RunTarget page = openRunTarget(given);
        EXPECT_EQ(page.folder, nullptr);
        EXPECT_EQ(page.page.path, given);
        EXPECT_EQ(page.page.name, "b.htm");
        EXPECT_EQ(readPage(*openPage(page.page, nullptr)), "x");
    }
    EXPECT_THROW(openRunTarget(path("gone.htm")), EFOpenError);
    EXPECT_THROW(openRunTarget(path("gone\\a.htm")), EFOpenError);
}

// A site's deepest folders lie past MAX_PATH: held, listed and saved into all the same.
TEST_F(HeldFolder, PagesPastMaxPathAreSaved) {
    std::wstring deep = L"\\\\?\\" + top.path().wstring();
    for (int depth = 0; depth < 12; ++depth) {
        deep += L"\\a-folder-of-a-deep-site";
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    writeBytes(deep + L"\\page.htm", " <p> \r\n");
    const std::string plain = utf8Path(deep.substr(4));
    ASSERT_GT(plain.size(), std::size_t{MAX_PATH});
    const OpenFolder held = openFolder(plain);
    ASSERT_EQ(listMatchingFiles(*held, "*.htm"), (Names{"page.htm"}));
    SaveBatch saves;
    OpenPage page = openPage(pageIn(held, "page.htm"), &saves);
    readPage(*page);
    savePage(std::move(page), "<p>\r\n", saves);
    saves.commit();
    EXPECT_EQ(readBytes(deep + L"\\page.htm"), "<p>\r\n");
}

// The run's folders stay where they are while it holds them. Wine lets a folder held so be
// renamed all the same.
TEST_F(HeldFolder, CannotBeRenamedOrRemovedWhileHeld) {
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr)
        GTEST_SKIP() << "Wine does not keep a held folder in place";
    const OpenFolder held = openFolder(path("Zed"));
    EXPECT_FALSE(MoveFileExW(file("Zed").c_str(), file("Moved").c_str(), 0));
    EXPECT_FALSE(RemoveDirectoryW(file("Zed").c_str()));
    EXPECT_TRUE(fs::is_directory(file("Zed")));
}

// A link is followed only when its owner owns what it leads to, wherever it stands on the
// given path, so that nobody can send a run into another's folder or onto another's page.
TEST_F(HeldFolder, LinksOfAnotherOwnerAreRefused) {
    fs::create_directory(file("Zed\\inner"));
    writeBytes(file("Zed\\inner\\index.htm"), "x");
    if (!makeLink(file("own"), file("Zed")) || !makeLink(file("theirs"), file("Zed")) ||
        !makeLink(file("theirs.htm"), file("b.htm")) || !giveToAnotherOwner(file("theirs")) ||
        !giveToAnotherOwner(file("theirs.htm")))
        GTEST_SKIP() << "this system makes no links that can be followed and given away";
    EXPECT_EQ(listSubfolders(*openFolder(path("own"))), (Names{"inner"}));
    EXPECT_EQ(readPage(*openPage(path("own\\inner\\index.htm"), nullptr)), "x");
    struct Case {
        const char* path;
        const char* cause;
    };
    const Case cases[] = {
        {"theirs", cause::foreignFolderLink},
        {"theirs\\inner", cause::foreignFolderLink},
        {"theirs\\inner\\index.htm", cause::foreignFolderLink},
        {"theirs.htm", cause::foreignFileLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            openRunTarget(path(c.path));
            ADD_FAILURE() << "reached";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.cause(), c.cause);
        }
    }
    const OpenFolder held = openFolder(utf8Path(top.path()));
    try {
        openPage(pageIn(held, "theirs.htm"), nullptr);
        ADD_FAILURE() << "the page was opened";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.cause(), cause::foreignFileLink);
    }
}

} // namespace
