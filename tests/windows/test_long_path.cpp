/*
 * Checks that longPathForm turns UTF-8 paths into the UTF-16 "\\?\" form. Slashes become
 * backslashes, "." and ".." are resolved, and trailing dots and blanks are dropped. UNC paths move
 * under "\\?\UNC\". Paths already in "\\?\" or "\\.\" form come back as given, ".." included.
 * Relative paths are resolved against the current folder. An empty path or bytes that are not
 * UTF-8 throw std::system_error.
 */
#include "platform/win32/long_path.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct Case {
    std::string_view path;
    std::wstring longForm;
};

// A path past MAX_PATH, in UTF-8 and in UTF-16.
std::pair<std::string, std::wstring> deepPath() {
    // Both encodings are built side by side, so the expected UTF-16 does not depend on the
    // conversion under test. Twenty levels of 24 characters, plus "C:" and "\page.htm", make 491
    // characters.
    std::string utf8 = "C:";
    std::wstring utf16 = L"C:";
    for (int depth = 0; depth < 20; ++depth) {
        utf8 += "\\a-folder-of-a-deep-site";
        utf16 += L"\\a-folder-of-a-deep-site";
    }
    return {utf8 + "\\page.htm", utf16 + L"\\page.htm"};
}

TEST(LongPathForm, AbsolutePaths) {
    const auto [deepUtf8, deep] = deepPath();
    ASSERT_GT(deep.size(), std::size_t{MAX_PATH});
    const Case cases[] = {
        {"C:\\web\\a.htm", L"\\\\?\\C:\\web\\a.htm"},
        {"C:/web/a.htm", L"\\\\?\\C:\\web\\a.htm"},
        {"C:\\web\\.\\old\\..\\a.htm", L"\\\\?\\C:\\web\\a.htm"},
        {"C:\\web\\a.htm. ", L"\\\\?\\C:\\web\\a.htm"},
        {"C:\\", L"\\\\?\\C:\\"},
        {"C:\\сайт\\страница.htm", L"\\\\?\\C:\\\u0441\u0430\u0439\u0442\\"
                                   L"\u0441\u0442\u0440\u0430\u043D\u0438\u0446\u0430.htm"},
        {"\\\\server\\share\\a.htm", L"\\\\?\\UNC\\server\\share\\a.htm"},
        {"//server/share/old/../a.htm", L"\\\\?\\UNC\\server\\share\\a.htm"},
        {"\\\\?\\C:\\web\\..\\a.htm", L"\\\\?\\C:\\web\\..\\a.htm"},
        {"\\\\?\\UNC\\server\\share\\a.htm", L"\\\\?\\UNC\\server\\share\\a.htm"},
        {"\\\\.\\COM1", L"\\\\.\\COM1"},
        {deepUtf8, L"\\\\?\\" + deep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(longPathForm(c.path), c.longForm) << c.path;
}

// Relative paths are taken against the current folder, which the test sets and restores.
class RelativeLongPathForm : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::current_path(scratch.path()); }
    void TearDown() override { std::filesystem::current_path(previous); }

    const std::filesystem::path previous = std::filesystem::current_path();
    ScratchFolder scratch;
};

TEST_F(RelativeLongPathForm, TakenAgainstTheCurrentFolder) {
    const std::wstring here = L"\\\\?\\" + scratch.path().wstring();
    // Four prefix characters, the drive letter and its colon make 6. The assert checks that the
    // scratch folder lies on a lettered drive and not a UNC share.
    const std::wstring drive = here.substr(0, 6); // "\\?\C:": the temporary folder's drive
    ASSERT_EQ(drive.back(), L':');
    // A path starting with a single backslash is rooted at the current folder's drive, not at the
    // current folder.
    const Case cases[] = {
        {"a.htm", here + L"\\a.htm"},
        {"sub/../b.htm", here + L"\\b.htm"},
        {".", here},
        {"\\a.htm", drive + L"\\a.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(longPathForm(c.path), c.longForm) << c.path;
}

TEST(LongPathForm, PathsThatNameNothingAreRefused) {
    // An empty path names nothing and is refused, with any code.
    EXPECT_THROW(longPathForm(""), std::system_error);
    try {
        // An overlong encoding must be refused with the conversion's own code, not resolved as a
        // separator.
        longPathForm("C:\\\xC0\xAF.htm");
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

} // namespace
