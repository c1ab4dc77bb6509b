#pragma once

#include <string>

// The bytes of standard input, to its end. Throws EReadError naming "standard input".
std::string readStandardInput();

// Writes the bytes to standard output as they are and flushes them.
// Throws EWriteError naming "standard output".
void writeStandardOutput(const std::string& bytes);

// Makes a write past the process's file-size limit fail with an error instead of ending the
// process halfway through a save.
void failWritesAtFileSizeLimit();
