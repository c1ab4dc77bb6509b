#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The hidden files a save leaves beside a page while it works, and which a killed save
// leaves behind: temporary files with the new content, and journals of writes in place.

// A fresh random name for a temporary file.
std::string newTemporaryName();
bool isTemporaryFileName(std::string_view name);

// The one name of the journal of the file with this identity: at most one write in place of
// a file is under way at a time, and a later run finds the journal from the file alone.
std::string journalName(dev_t device, ino_t inode);
bool isJournalFileName(std::string_view name);
