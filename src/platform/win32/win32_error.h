#pragma once

#include "platform/shared/system_result.h"

#include <string>
#include <string_view>
#include <system_error>

// The system's errors: as an exception for the conversions, and as a report's cause in the
// shape Linux's strerror() gives.

// The calling thread's last Win32 error as an exception: code() is the Win32 code, which
// win32CauseText() words for a report; what() names the call that failed.
std::system_error lastWin32Error(const char* call);

// The system's text for a Win32 error code, shaped as causeText() gives an errno on Linux
// so that a report reads the same on both (asCauseLine); "Unknown error N", as strerror()
// says, for a code the system has no text for. The text is in the user's language, as
// Windows shows it everywhere else.
std::string win32CauseText(unsigned long code);

// A system message in the shape Linux's strerror() has, which the reports are written
// for: one line, no blanks and no full stop at its end (the error report adds one). The
// system's messages end in a full stop and a line break, and a few run over several lines.
std::wstring asCauseLine(std::wstring_view message);
