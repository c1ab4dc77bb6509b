/*
 * Turns Win32 error codes into exceptions and into one-line report causes. lastWin32Error and
 * lastSystemError capture GetLastError. win32CauseText asks FormatMessageW for the system's text
 * and reshapes it with asCauseLine, and causeOf chooses between a result's own message and that
 * text by the result's category.
 */
#include "platform/win32/win32_error.h"

#include "platform/win32/long_path.h"

#include <memory>
#include <windows.h>

std::system_error lastWin32Error(const char* call) {
    return {static_cast<int>(GetLastError()), std::system_category(), call};
}

std::string win32CauseText(unsigned long code) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // Zero means the system has no text for the code, and then no buffer was allocated.
    if (length == 0)
        return "Unknown error " + std::to_string(code);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, which must be released
    // with LocalFree.
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(message, LocalFree);
    return toUtf8(asCauseLine({message, length}));
}

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

std::wstring asCauseLine(std::wstring_view message) {
    std::wstring line;
    for (const wchar_t c : message) {
        // Each run of line breaks becomes at most one space: "Access is denied.\r\n" gives "Access
        // is denied. ", and the trim and stop removal below leave "Access is denied".
        const bool lineBreak = c == L'\r' || c == L'\n';
        if (!lineBreak)
            line += c;
        else if (!line.empty() && !isBlank(line.back()))
            line += L' ';
    }
    while (!line.empty() && isBlank(line.back()))
        line.pop_back();
    if (line.ends_with(L'.'))
        line.pop_back();
    return line;
}

SystemResult lastSystemError() {
    return systemError(static_cast<int>(GetLastError()));
}

SystemResult systemError(int code) {
    return {code, std::system_category()};
}

std::string causeOf(SystemResult result) {
    return result.category() == platformCategory()
               ? result.message()
               : win32CauseText(static_cast<unsigned long>(result.value()));
}
