#pragma once

#include <string>

// The system's text for a Win32 error code, shaped as causeText() gives an errno on Linux
// so that a report reads the same on both (asCauseLine); "Unknown error N", as strerror()
// says, for a code the system has no text for. The text is in the user's language, as
// Windows shows it everywhere else.
std::string win32CauseText(unsigned long code);
