#pragma once

#include <string_view>
#include <sys/types.h>

// Writes all of bytes at offset. Gives false, with errno set, when the file takes fewer.
bool writeAll(int fd, std::string_view bytes, off_t offset);

// Makes bytes the file's whole content, written over the old one, and flushes it to disk.
// Gives false, with errno set, on the first step that fails.
bool overwriteWhole(int fd, std::string_view bytes);
