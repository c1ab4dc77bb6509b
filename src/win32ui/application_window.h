#pragma once

#include "win32ui/win32_api.h"

// The application's own window: never seen itself, it carries the program's one task-bar
// entry with the title and MAINICON, and it owns the three forms, which therefore have no
// entries of their own. Minimizing it hides the forms with it; restoring it brings them back
// and activates the one that was active last.
void createApplicationWindow(HINSTANCE instance);
void destroyApplicationWindow();
HWND applicationWindow();

// MAINICON at the size asked for (16 or 32 pixels).
HICON applicationIcon(HINSTANCE instance, int size);

// The main window, which a close of the task-bar entry closes and which is activated when
// the entry is restored and no other form was active last.
void setMainForm(HWND form);
// A form became active: it is the one to activate again after a restore.
void noteActiveForm(HWND form);
// The whole application minimized, as the main window's minimize box does.
void minimizeApplication(int showCommand = SW_MINIMIZE);
// A form not shown yet that the next restore of the application shows.
void showAtRestore(HWND form);
