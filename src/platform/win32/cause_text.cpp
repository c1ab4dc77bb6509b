/*
 * Fetches the system's text for a Win32 error code and flattens it into one UTF-8 line.
 */
#include "platform/win32/cause_text.h"

#include "platform/win32/cause_line.h"
#include "platform/win32/utf16.h"

#include <memory>
#include <windows.h>

std::string win32CauseText(unsigned long code) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (length == 0)
        return "Unknown error " + std::to_string(code);
    // The system allocated the text; LocalFree releases it only after the conversion below has
    // copied it.
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(message, LocalFree);
    return toUtf8(asCauseLine({message, length}));
}
