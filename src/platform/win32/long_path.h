#pragma once

#include <string>
#include <string_view>

// The form of a UTF-8 path that Win32's file calls take at any length, past MAX_PATH:
// made absolute against the current folder, "/" turned into "\", "." and ".." resolved,
// trailing dots and blanks of a name dropped as Windows drops them, then "\\?\" put before
// a drive path and "\\?\UNC\" before a share's. A path already in that form is taken as it
// is, and a device path ("\\.\COM1") stays one. Throws std::system_error with the Win32
// code for a path that cannot be made absolute (an empty one, one that is not UTF-8).
std::wstring longPathForm(std::string_view path);
