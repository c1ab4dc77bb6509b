#pragma once

#include <string>

// The bytes of standard input, to its end. Throws EReadError naming "standard input".
std::string readStandardInput();

// Writes the bytes to standard output as they are and flushes them.
// Throws EWriteError naming "standard output".
void writeStandardOutput(const std::string& bytes);

// Sets the process up for the tool: a write past a file-size limit fails with an error
// instead of ending the process halfway through a save, and the standard streams carry
// bytes as they are (no LF turned into CR LF), so that the output is the same everywhere.
void prepareProcess();
