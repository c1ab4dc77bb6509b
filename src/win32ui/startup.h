#pragma once

#include "win32ui/win32_api.h"

// Start-up, in its fixed order: the application window with the program's title and icon,
// then the main window Form1 with its creation handler, then the hidden help window Form2
// with its creation handler, then the hidden viewer window Form3. Each reference is set
// before its window's creation handler runs; an error in a creation handler is reported and
// start-up goes on.
void createWindows(HINSTANCE instance);

// Shows the main window as the desktop asks (maximized; minimized, which minimizes the
// whole program; or normally) and runs the message loop until the main window is closed.
// Gives the program's exit code.
int runMessageLoop(int showCommand);

// Destroys the three windows, shown or hidden, and the application window.
void destroyWindows();
