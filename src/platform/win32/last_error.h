#pragma once

#include <system_error>

// The calling thread's last Win32 error as an exception: code() is the Win32 code, which
// win32CauseText() words for a report; what() names the call that failed.
std::system_error lastWin32Error(const char* call);
