#pragma once

// The Win32 headers in the order they need: the others build on windows.h.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>
// clang-format on
