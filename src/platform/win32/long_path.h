#pragma once

#include <string>
#include <string_view>

// Paths for Win32: UTF-16, and the long form that passes MAX_PATH.

// The program keeps its text, paths included, in UTF-8; Win32 takes UTF-16.

// Throws std::system_error with ERROR_NO_UNICODE_TRANSLATION for bytes that are not UTF-8
// (overlong forms and encoded surrogates included): a replacement character would make a
// path name another file, or none, and the error would then blame the wrong name.
std::wstring toUtf16(std::string_view utf8);

// Throws likewise for a lone surrogate, which Windows allows in a file name but UTF-8
// cannot hold: the name could not be turned back into the same file's name.
std::string toUtf8(std::wstring_view utf16);

// The form of a UTF-8 path that Win32's file calls take at any length, past MAX_PATH:
// made absolute against the current folder, "/" turned into "\", "." and ".." resolved,
// trailing dots and blanks of a name dropped as Windows drops them, then "\\?\" put before
// a drive path and "\\?\UNC\" before a share's. A path already in that form is taken as it
// is, and a device path ("\\.\COM1") stays one. Throws std::system_error with the Win32
// code for a path that cannot be made absolute (an empty one, one that is not UTF-8).
std::wstring longPathForm(std::string_view path);

// How much of a full path is its root: "C:\", "\\server\share\", and the same in the long
// form ("\\?\C:\", "\\?\UNC\server\share\"); the whole path when it is no more than a root.
std::size_t rootLength(std::wstring_view path);

// A long form as the system writes paths elsewhere: "C:\..." or "\\server\share\...".
std::wstring withoutLongPrefix(std::wstring_view longForm);
