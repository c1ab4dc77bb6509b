/*
 * Converts between UTF-8 and UTF-16 in two calls: the first measures the result, the second fills
 * it.
 */
#include "win32ui/wide_text.h"

#include <windows.h>

std::wstring wideText(std::string_view utf8) {
    // An empty input returns early, because a zero length makes the conversion calls fail.
    if (utf8.empty())
        return {};
    // The explicit length leaves no terminating null in the result. For example, "é" is two bytes,
    // measures 1, and gives a one-character string.
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(),
                          static_cast<int>(wide.size()));
    return wide;
}

std::string utf8Text(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                    nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                          nullptr, nullptr);
    return utf8;
}
