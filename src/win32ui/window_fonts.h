#pragma once

#include "win32ui/win32_api.h"

// The fonts of the windows, made once and kept until the program ends.
// "MS Sans Serif", 11 pixels: every text of the main window and the viewer.
HFONT windowFont();
// "MS Sans Serif", 13 pixels: the help window's texts; underlined for its links.
HFONT helpFont();
HFONT linkFont();
// "Times New Roman", 20 pixels, bold, Cyrillic: the product name in the help window.
HFONT productNameFont();

// Gives the control its font, as a dialog's controls get theirs.
void setFont(HWND control, HFONT font);
