/*
 * Tests how system error texts become one-line causes. asCauseLine is expected to join lines with
 * single spaces, drop trailing blanks and a final full stop, and keep a full stop inside the text.
 * win32CauseText must give each of several common codes a distinct, non-empty single line, and
 * give a numbered fallback for codes without a text.
 */
#include "platform/win32/win32_error.h"

#include <gtest/gtest.h>
#include <set>
#include <windows.h>

namespace {

TEST(CauseLine, OneLineWithoutFullStop) {
    // A blank line inside a message leaves just one space, and "Version 1.2" keeps its inner dot.
    // A message of only a line break becomes empty.
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"Access is denied.\r\n", L"Access is denied"},
        {L"The file exists.\r\n", L"The file exists"},
        {L"Not enough space on the disk. \r\n", L"Not enough space on the disk"},
        {L"The operation failed.\r\nTry again later.\r\n",
         L"The operation failed. Try again later"},
        {L"A list:\r\n\r\nfirst\r\n", L"A list: first"},
        {L"No full stop\r\n", L"No full stop"},
        {L"Version 1.2", L"Version 1.2"},
        {L"\u0414\u043E\u0441\u0442\u0443\u043F \u0437\u0430\u043F\u0440\u0435\u0449\u0435\u043D."
         L"\r\n",
         L"\u0414\u043E\u0441\u0442\u0443\u043F \u0437\u0430\u043F\u0440\u0435\u0449\u0435\u043D"},
        {L"\r\n", L""},
    };
    for (const auto& [message, line] : cases)
        EXPECT_EQ(asCauseLine(message), line);
}

// The texts differ between Windows' languages and Wine; their shape does not.
TEST(Win32CauseText, SystemTextsAsCauses) {
    const DWORD codes[] = {
        ERROR_FILE_NOT_FOUND,        ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
        ERROR_SHARING_VIOLATION,     ERROR_DISK_FULL,      ERROR_FILENAME_EXCED_RANGE,
        ERROR_NO_UNICODE_TRANSLATION};
    std::set<std::string> texts;
    for (const DWORD code : codes) {
        const std::string text = win32CauseText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
        EXPECT_NE(text.back(), '.') << code << ": " << text;
        EXPECT_NE(text.back(), ' ') << code << ": " << text;
        EXPECT_FALSE(text.starts_with("Unknown error")) << code << ": " << text;
        texts.insert(text);
    }
    // The set drops duplicates, so two codes sharing one text make its size fall short of the
    // seven codes.
    EXPECT_EQ(texts.size(), std::size(codes)) << "a text stands for two codes";
}

TEST(Win32CauseText, CodeWithoutTextIsNumbered) {
    EXPECT_EQ(win32CauseText(123456), "Unknown error 123456");
    // 0xFFFFFFFF is printed as the unsigned 4294967295, not as -1.
    EXPECT_EQ(win32CauseText(0xFFFFFFFF), "Unknown error 4294967295");
}

} // namespace
