#pragma once

#include <cstddef>
#include <string>

// Whether a read stops with ENulByteError at the first NUL byte it meets.
enum class NulBytes { Refused, Kept };

// Reads the open file from its current offset, up to expectedSize bytes (fewer when it ends
// before). Throws as readToEnd.
std::string readExpected(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul);

// Reads the open file from its current offset to its end. expectedSize (its size when
// opened) sizes the buffer; a file that has grown since is read on to its end all the
// same. Throws EReadError (naming path) when a read fails, ENulByteError as soon as a
// chunk holds a NUL byte when those are refused.
std::string readToEnd(int fd, std::size_t expectedSize, const std::string& path, NulBytes nul);
