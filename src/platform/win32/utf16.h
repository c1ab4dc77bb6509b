#pragma once

#include <string>
#include <string_view>

// The program keeps its text, paths included, in UTF-8; Win32 takes UTF-16.

// Throws std::system_error with ERROR_NO_UNICODE_TRANSLATION for bytes that are not UTF-8
// (overlong forms and encoded surrogates included): a replacement character would make a
// path name another file, or none, and the error would then blame the wrong name.
std::wstring toUtf16(std::string_view utf8);

// Throws likewise for a lone surrogate, which Windows allows in a file name but UTF-8
// cannot hold: the name could not be turned back into the same file's name.
std::string toUtf8(std::wstring_view utf16);
