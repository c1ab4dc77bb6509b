#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The hidden files a save leaves beside a page while it works, and which a killed save
// leaves behind: temporary files with the new content, and journals of writes in place.

// A fresh random name for a temporary file.
std::string newTemporaryName();
bool isTemporaryFileName(std::string_view name);

// The one name of the journal of the file with this identity: at most one write in place of
// a file is under way at a time, and a later run finds the journal from the file alone.
std::string journalName(dev_t device, ino_t inode);
bool isJournalFileName(std::string_view name);

struct Leftovers {
    std::vector<std::string> temporaries;
    std::vector<std::string> journals;
};

// The temporary files and journals in the folder (a descriptor); none when it cannot be read.
Leftovers listLeftovers(int folder);
