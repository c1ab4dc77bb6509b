/*
 * Converts text between UTF-8 and UTF-16 with the Win32 conversion calls. Each conversion calls
 * twice: first with no buffer to learn the output length, then into a string of exactly that size.
 * Invalid input makes the first call return 0, which becomes an exception carrying GetLastError.
 */
#include "platform/win32/utf16.h"

#include "platform/win32/last_error.h"

#include <climits>
#include <stdexcept>
#include <windows.h>

namespace {

// The conversions take their lengths as int.
int win32Length(std::size_t length) {
    // Rejects lengths above INT_MAX, since the cast would otherwise wrap to a negative count.
    if (length > INT_MAX)
        throw std::length_error("text too long for a Win32 conversion");
    return static_cast<int>(length);
}

} // namespace

std::wstring toUtf16(std::string_view utf8) {
    // Returns early because a zero-length conversion returns 0, which would read as a failure.
    if (utf8.empty())
        return {};
    const int length = win32Length(utf8.size());
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength == 0)
        throw lastWin32Error("MultiByteToWideChar");
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                        wideLength);
    return wide;
}

std::string toUtf8(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int length = win32Length(utf16.size());
    const int narrowLength = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(),
                                                 length, nullptr, 0, nullptr, nullptr);
    if (narrowLength == 0)
        throw lastWin32Error("WideCharToMultiByte");
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, narrow.data(),
                        narrowLength, nullptr, nullptr);
    return narrow;
}
