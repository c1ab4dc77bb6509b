#pragma once

#include <string_view>
#include <windows.h>

// Writes all the bytes at the file's position. Gives false, with GetLastError set, when a
// write fails.
bool writeAll(HANDLE file, std::string_view bytes);

// Makes bytes the whole content of the open file and flushes it to disk.
// Gives false, with GetLastError set, when a write fails.
bool overwriteWhole(HANDLE file, std::string_view bytes);
