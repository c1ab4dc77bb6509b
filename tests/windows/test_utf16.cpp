#include "platform/win32/long_path.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using namespace std::string_view_literals;

// Runs a conversion and returns the code of the std::system_error it throws, or ERROR_SUCCESS when
// none is thrown. A conversion that wrongly succeeds then shows as a code mismatch instead of an
// escaping exception.
template <class Convert> DWORD refusalCode(Convert&& convert) {
    try {
        convert();
    } catch (const std::system_error& error) {
        return static_cast<DWORD>(error.code().value());
    }
    return ERROR_SUCCESS;
}

TEST(Utf16, ConvertsBothWays) {
    // The sv literals keep the embedded NUL in the last case, which a plain string literal would
    // end at. Each case is checked in both directions.
    const std::pair<std::string_view, std::wstring_view> cases[] = {
        {""sv, L""sv},
        {"page.htm"sv, L"page.htm"sv},
        {"страница.htm"sv, L"\u0441\u0442\u0440\u0430\u043D\u0438\u0446\u0430.htm"sv},
        {"€ 5"sv, L"\u20AC 5"sv},
        {"\xF0\x9F\x98\x80"sv, L"\xD83D\xDE00"sv}, // outside the BMP: a surrogate pair
        {"a\0b"sv, L"a\0b"sv},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(toUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(toUtf8(utf16), utf8) << utf8;
    }
}

TEST(Utf16, RefusesBytesThatAreNotUtf8) {
    const std::string_view cases[] = {
        "a\x80z"sv,                   // a continuation byte alone
        "\xE2\x82"sv,                 // a sequence cut short
        "\xC0\xAF"sv,                 // an overlong "/"
        "\xED\xA0\x80"sv,             // a surrogate encoded
        "\xF4\x90\x80\x80"sv,         // past U+10FFFF
        "\xEF\xF0\xE8\xE2\xE5\xF2"sv, // "привет" in code page 1251
    };
    // PrintToString shows the raw bytes of a failing case, since they are not valid UTF-8.
    for (const std::string_view bytes : cases)
        EXPECT_EQ(refusalCode([&] { toUtf16(bytes); }), ERROR_NO_UNICODE_TRANSLATION)
            << testing::PrintToString(std::string(bytes));
}

TEST(Utf16, RefusesLoneSurrogates) {
    // Covers a high surrogate at the end, a low one at the start, and the pair's two halves in
    // reversed order.
    const std::wstring_view cases[] = {L"a\xD800"sv, L"\xDC00z"sv, L"\xDE00\xD83D"sv};
    for (const std::wstring_view name : cases)
        EXPECT_EQ(refusalCode([&] { toUtf8(name); }), ERROR_NO_UNICODE_TRANSLATION);
}

} // namespace
