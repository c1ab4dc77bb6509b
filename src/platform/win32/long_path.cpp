#include "platform/win32/long_path.h"

#include "platform/win32/last_error.h"
#include "platform/win32/utf16.h"

#include <windows.h>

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
        const bool fits = length < full.size();
        full.resize(length);
        if (fits)
            return full;
    }
}

} // namespace

std::wstring longPathForm(std::string_view path) {
    const std::wstring wide = toUtf16(path);
    if (wide.starts_with(verbatimPrefix))
        return wide;
    const std::wstring full = fullPath(wide);
    if (full.starts_with(devicePrefix))
        return full;
    if (full.starts_with(sharePrefix))
        return std::wstring(verbatimSharePrefix).append(full, sharePrefix.size());
    return std::wstring(verbatimPrefix).append(full);
}
