/*
 * Converts strictly between UTF-8 and UTF-16, throwing the Win32 error on invalid input. It also
 * builds the "\\?\" long form of a path, resolving it fully first, and measures or strips that
 * form again.
 */
#include "platform/win32/long_path.h"

#include "platform/win32/win32_error.h"

#include <climits>
#include <stdexcept>
#include <windows.h>

namespace {

// The conversions take their lengths as int.
int win32Length(std::size_t length) {
    // Longer text would wrap when cast, so it is refused.
    if (length > INT_MAX)
        throw std::length_error("text too long for a Win32 conversion");
    return static_cast<int>(length);
}

} // namespace

std::wstring toUtf16(std::string_view utf8) {
    // An empty input would make the conversion return 0, which reads as failure, so it is answered
    // here.
    if (utf8.empty())
        return {};
    const int length = win32Length(utf8.size());
    // With no buffer, the call returns the length needed; the second call fills a string of
    // exactly that size.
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

namespace {

constexpr std::wstring_view verbatimPrefix = L"\\\\?\\";
constexpr std::wstring_view verbatimSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view devicePrefix = L"\\\\.\\";
constexpr std::wstring_view sharePrefix = L"\\\\";

// A "\\?\" path is passed to the file system as it is, so everything Win32 would tidy up
// in a path has to be done before: GetFullPathNameW does all of it. The current folder
// may change between asking for the length and getting the path, hence the loop.
std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            throw lastWin32Error("GetFullPathNameW");
        // When the buffer is too small, the call returns the size needed including the terminator;
        // when it fits, it returns the length without it. For a 300-unit path: 260 gives 301,
        // resize, then 300 < 301 fits.
        const bool fits = length < full.size();
        full.resize(length);
        if (fits)
            return full;
    }
}

} // namespace

std::wstring longPathForm(std::string_view path) {
    const std::wstring wide = toUtf16(path);
    // A path already in verbatim form is used unchanged.
    if (wide.starts_with(verbatimPrefix))
        return wide;
    const std::wstring full = fullPath(wide);
    if (full.starts_with(devicePrefix))
        return full;
    // "\\srv\sh\x" becomes "\\?\UNC\srv\sh\x".
    if (full.starts_with(sharePrefix))
        return std::wstring(verbatimSharePrefix).append(full, sharePrefix.size());
    return std::wstring(verbatimPrefix).append(full);
}

// "\\?\C:\a" gives 7, covering "\\?\C:\"; "\\?\UNC\srv\sh\a" gives 15, covering "\\?\UNC\srv\sh\".
// With no separator after the root, the whole length is returned.
std::size_t rootLength(std::wstring_view path) {
    // A share's root is two names long past its prefix, a drive's ("C:") one.
    std::size_t end = 0;
    int names = 1;
    if (path.starts_with(verbatimSharePrefix)) {
        end = verbatimSharePrefix.size();
        names = 2;
    } else if (path.starts_with(verbatimPrefix) || path.starts_with(devicePrefix)) {
        end = verbatimPrefix.size();
    } else if (path.starts_with(sharePrefix)) {
        end = sharePrefix.size();
        names = 2;
    }
    for (int i = 0; i < names; ++i) {
        end = path.find(L'\\', end);
        if (end == std::wstring_view::npos)
            return path.size();
        ++end;
    }
    return end;
}

// Undoes longPathForm's prefix: "\\?\UNC\srv\sh" becomes "\\srv\sh", and "\\?\C:\" becomes "C:\".
std::wstring withoutLongPrefix(std::wstring_view longForm) {
    if (longForm.starts_with(verbatimSharePrefix))
        return std::wstring(sharePrefix).append(longForm.substr(verbatimSharePrefix.size()));
    if (longForm.starts_with(verbatimPrefix))
        return std::wstring(longForm.substr(verbatimPrefix.size()));
    return std::wstring(longForm);
}
