#pragma once

#include <string>

// Whether path names an existing regular file (links followed). Only looks the name up.
bool fileExists(const std::string& path);

// Reads the whole file, to its end, for showing it. Another process holding an exclusive
// lock on it (a writer) makes the open fail.
// Throws EFOpenError when it cannot be opened, EReadError when a read fails.
std::string readWholeFile(const std::string& path);
