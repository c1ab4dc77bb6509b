#pragma once

#include <string>
#include <string_view>

// Whether path names an existing regular file (links followed). Only looks the name up.
bool fileExists(const std::string& path);

// Whether path is too long for the system to look up whole (its folder may still be
// opened step by step).
bool isTooLongToLookUp(const std::string& path);

// Why path is not a file to optimize: the system's text for a failed look-up, or that it
// is not a regular file.
std::string whyNotAFile(const std::string& path);

// Reads the whole file, to its end, for showing it. Another process holding an exclusive
// lock on it (a writer) makes the open fail.
// Throws EFOpenError when it cannot be opened, EReadError when a read fails.
std::string readWholeFile(const std::string& path);

// Cleans up what runs killed in the middle of a save left in the folder: completes their
// writes in place from the journals they left, and removes their temporary files. Only
// the running user's leftovers are taken; those of a save still running stay.
void cleanUpAfterKilledRuns(const std::string& folder);
