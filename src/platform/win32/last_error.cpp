/*
 * Pairs GetLastError with the system category and the failing call.
 */
#include "platform/win32/last_error.h"

#include <windows.h>

std::system_error lastWin32Error(const char* call) {
    return {static_cast<int>(GetLastError()), std::system_category(), call};
}
