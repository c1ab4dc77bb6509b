#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The hidden files a save leaves beside a page while it works, and which a killed save
// leaves behind: temporary files with the new content, and journals of writes in place.

// A fresh random name for a temporary file.
std::string newTemporaryName();
bool isTemporaryFileName(std::string_view name);

// The one name of the journal of the file with this identity: at most one write in place of
// a file is under way at a time, and a later run finds the journal from the file alone.
std::string journalName(std::uint64_t volume, std::uint64_t file);
bool isJournalFileName(std::string_view name);

// The names of each kind as a wildcard pattern ("*" any run of characters), for a system
// that lists a folder by pattern (FindFirstFileExW); each name it gives is still judged by
// isTemporaryFileName or isJournalFileName.
std::string temporaryFilePattern();
std::string journalFilePattern();
