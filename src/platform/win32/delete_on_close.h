#pragma once

#include <windows.h>

// Marks the open file (opened with DELETE access) to go when its last handle is closed:
// the file removed is the one held, whatever its name leads to meanwhile. Gives false,
// with GetLastError set, when the system refuses.
bool deleteOnClose(HANDLE file);
