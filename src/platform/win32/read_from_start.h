#pragma once

#include <cstddef>
#include <string>
#include <windows.h>

// Whether a read stops with ENulByteError at the first NUL byte it meets.
enum class NulBytes { Refused, Kept };

// Reads the open file from its start, up to expectedSize bytes (fewer when it ends before),
// in pieces. Throws EReadError (naming path) when a read fails, ENulByteError as soon as a
// piece holds a NUL byte when those are refused.
std::string readFromStart(HANDLE file, std::size_t expectedSize, const std::string& path,
                          NulBytes nul);
