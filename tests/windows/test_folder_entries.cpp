/*
 * Checks readFolderEntries against a scratch folder that SetUp fills with files and subfolders,
 * some hidden by attribute, some with dot names, one read-only and some with Cyrillic names. Each
 * test passes the long path form of a UTF-8 path. It then compares the sorted files and subfolders
 * lists, or the system error code thrown. The expected lists leave out both dot-named and
 * hidden-attribute entries but keep the read-only file. TearDown clears the read-only attribute,
 * because Windows refuses to delete a read-only file.
 */
#include "platform/win32/folder.h"
#include "platform/win32/long_path.h"
#include "scratch_folder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Sorts a copy, since the order of the listing is not checked. std::string compares its chars as
// unsigned, so "A.html" comes before "b.htm" and the Cyrillic UTF-8 names come after all Latin
// ones.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

void hide(const fs::path& path) {
    // ASSERT_TRUE returns only from this helper, not from the calling SetUp. A failure is recorded
    // and setup goes on.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
}

// The same folder as the Linux listing's test, in Windows' terms: a hidden attribute
// besides the dot names, and no FIFOs.
class FolderEntriesTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"b.htm", "A.html", "c.txt", ".hidden.htm", "shy.htm", "страница.htm", "readonly.htm"})
            std::ofstream(file(name)) << "x";
        hide(file("shy.htm"));
        // The file is still expected in the listing, so read-only must not count as hidden.
        ASSERT_TRUE(SetFileAttributesW(file("readonly.htm").c_str(), FILE_ATTRIBUTE_READONLY));
        // "sub.htm" is a folder with a page-like name, so it must be classed by kind, not by
        // extension. "Zed" stays empty for the empty-folder test.
        for (const char* name : {"sub.htm", "Zed", ".git", "secret", "папка"})
            fs::create_directory(file(name));
        hide(file("secret"));
    }
    void TearDown() override {
        // Without this, deleting the scratch folder would fail on the read-only file.
        SetFileAttributesW(file("readonly.htm").c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    fs::path file(std::string_view name) const { return folder.path() / utf8Name(name); }

    ScratchFolder folder;
};

TEST_F(FolderEntriesTest, VisibleFilesAndSubfoldersInUtf8) {
    const FolderEntries entries = readFolderEntries(longPathForm(utf8Path(folder.path())));
    EXPECT_EQ(sorted(entries.files),
              (Names{"A.html", "b.htm", "c.txt", "readonly.htm", "страница.htm"}));
    EXPECT_EQ(sorted(entries.subfolders), (Names{"Zed", "sub.htm", "папка"}));
}

TEST_F(FolderEntriesTest, FolderNamedWithTrailingSeparatorOrSlashes) {
    std::string slashed = utf8Path(folder.path()) + "/";
    // The second form ends with "/" and uses only forward slashes, and must list the same as the
    // backslash form.
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    for (const std::string& name : {utf8Path(folder.path()) + "\\", slashed})
        EXPECT_EQ(sorted(readFolderEntries(longPathForm(name)).subfolders),
                  (Names{"Zed", "sub.htm", "папка"}))
            << name;
}

TEST_F(FolderEntriesTest, EmptyFolderHasNoEntries) {
    const FolderEntries entries =
        readFolderEntries(longPathForm(utf8Path(folder.path()) + "\\Zed"));
    EXPECT_TRUE(entries.files.empty());
    EXPECT_TRUE(entries.subfolders.empty());
}

// A site's deepest folders lie past MAX_PATH.
TEST_F(FolderEntriesTest, FolderPastMaxPath) {
    // The "\\?\" prefix lets CreateDirectoryW go past MAX_PATH. Each of the twelve levels adds 24
    // characters, 288 in all, so the folder passes the limit whatever the scratch path's length.
    std::wstring deep = L"\\\\?\\" + folder.path().wstring();
    for (int depth = 0; depth < 12; ++depth) {
        deep += L"\\a-folder-of-a-deep-site";
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    const std::wstring page = deep + L"\\page.htm";
    const HANDLE created = CreateFileW(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    // Dropping the four-character prefix gives a plain path, so longPathForm itself must bring
    // back the long form.
    const std::string plain = utf8Path(deep.substr(4));
    ASSERT_GT(plain.size(), std::size_t{MAX_PATH});
    EXPECT_EQ(readFolderEntries(longPathForm(plain)).files, (Names{"page.htm"}));
}

// Windows makes a link only for an administrator or in developer mode, and Wine not at all.
TEST_F(FolderEntriesTest, LinksAreFollowedAndDanglingOnesLeftOut) {
    const DWORD unprivileged = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    const bool made =
        CreateSymbolicLinkW(file("link.htm").c_str(), file("b.htm").c_str(), unprivileged) &&
        CreateSymbolicLinkW(file("dangling.htm").c_str(), file("gone.htm").c_str(), unprivileged) &&
        CreateSymbolicLinkW(file("to-zed").c_str(), file("Zed").c_str(),
                            unprivileged | SYMBOLIC_LINK_FLAG_DIRECTORY) &&
        GetFileAttributesW(file("link.htm").c_str()) != INVALID_FILE_ATTRIBUTES;
    // The test is skipped rather than failed when any of the three links cannot be made.
    if (!made)
        GTEST_SKIP() << "this system makes no symbolic links";
    const FolderEntries entries = readFolderEntries(longPathForm(utf8Path(folder.path())));
    EXPECT_EQ(sorted(entries.files),
              (Names{"A.html", "b.htm", "c.txt", "link.htm", "readonly.htm", "страница.htm"}));
    // The directory link "to-zed" counts as a subfolder, and "dangling.htm", whose target does not
    // exist, appears in neither list.
    EXPECT_EQ(sorted(entries.subfolders), (Names{"Zed", "sub.htm", "to-zed", "папка"}));
}

TEST_F(FolderEntriesTest, FolderThatCannotBeReadThrowsItsCode) {
    struct Case {
        std::string path;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {utf8Path(file("gone")), {ERROR_PATH_NOT_FOUND}},
        {utf8Path(file("gone")) + "\\deeper", {ERROR_PATH_NOT_FOUND}},
        // Windows says "not a folder", Wine "invalid name".
        {utf8Path(file("b.htm")), {ERROR_DIRECTORY, ERROR_INVALID_NAME}},
    };
    for (const Case& c : cases) {
        try {
            readFolderEntries(longPathForm(c.path));
            ADD_FAILURE() << c.path << ": no error";
        } catch (const std::system_error& error) {
            // Any code in the case's list passes, since one call can report either of two codes.
            EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), error.code().value()),
                      c.codes.end())
                << c.path << ": " << error.code().value();
        }
    }
}

} // namespace
