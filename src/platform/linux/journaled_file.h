#pragma once

#include "platform/shared/journal_format.h"

#include <cstdint>
#include <sys/stat.h>

// The id of the file system that holds the open file, as a remount keeps it (the one statfs
// gives, made from the file system's own id where it has one), else its device number.
std::uint64_t fileSystemIdOf(int fd, const struct stat& st);

// The open file, st its status, as a journal records it.
JournaledFile journaledFileOf(int fd, const struct stat& st, std::uint64_t fileSystem);
