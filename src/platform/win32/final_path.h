#pragma once

#include <string>
#include <windows.h>

// Where the open file or folder lies, in the long form with every link resolved ("\\?\C:\...",
// "\\?\UNC\..."); empty, with GetLastError set, when the system cannot tell.
std::wstring finalPath(HANDLE object);
