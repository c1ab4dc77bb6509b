#pragma once

#include <cstdio>
#include <string>

// The bytes of standard input, to its end. Throws EReadError naming "standard input".
std::string readStandardInput();

// The bytes of the file at path, to its end: a list of paths named on the command line,
// which may hold NUL bytes. Throws EFOpenError or EReadError naming the path.
std::string readListFile(const std::string& path);

// Writes the bytes to standard output as they are and flushes them.
// Throws EWriteError naming "standard output".
void writeStandardOutput(const std::string& bytes);

// Sets the process up for the tool: a write past a file-size limit fails with an error
// instead of ending the process halfway through a save, and the standard streams carry
// bytes as they are (no LF turned into CR LF), so that the output is the same everywhere.
void prepareProcess();

// Whether the stream (stdout, stderr) is a terminal, where a name is shown escaped; to a
// pipe or a file it is written as it is, for a script to read back.
bool isTerminal(std::FILE* stream);
