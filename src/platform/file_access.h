#pragma once

#include <string>
#include <string_view>

// Whether path names an existing regular file (links followed). Only looks the name up.
bool fileExists(const std::string& path);

// Reads the whole file: as many bytes as it holds when opened. Another process holding an
// exclusive lock on it (a writer) makes the open fail.
// Throws EFOpenError when it cannot be opened, EReadError when fewer bytes arrive.
std::string readWholeFile(const std::string& path);

// Replaces the file's content with bytes, so that the file always holds either its old or
// its whole new content: the bytes go to a hidden temporary file in the same folder, are
// flushed to disk, and the temporary file then takes the file's place, with its permission
// bits, owner and group. A symbolic link stays a link and its target is written; a file
// with several hard links is overwritten in place to keep the links.
// Throws EFCreateError when the file may not be written (no write bit, also for root,
// or another process holds a lock on it), EWriteError when the bytes cannot be written.
void saveWholeFile(const std::string& path, std::string_view bytes);

// Whether a name is one of the save's hidden temporary files.
bool isTemporaryFileName(std::string_view name);

// Removes the temporary files that a save killed in the middle left in the folder; a
// temporary file that a running save still holds stays.
void removeStaleTemporaryFiles(const std::string& folder);
