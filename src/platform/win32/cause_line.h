#pragma once

#include <string>
#include <string_view>

// A system message in the shape Linux's strerror() has, which the reports are written
// for: one line, no blanks and no full stop at its end (the error report adds one). The
// system's messages end in a full stop and a line break, and a few run over several lines.
std::wstring asCauseLine(std::wstring_view message);
