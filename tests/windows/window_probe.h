#pragma once

#include <ostream>
#include <string>
#include <windows.h>

// What Win32 reports of a window, in the terms the tests compare: places, texts, the tool
// bars' buttons.

// A rectangle as left, top, width and height.
struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Area&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Area& place);

// The window's rectangle in the client area of reference, whatever its parent is.
Area placeIn(HWND window, HWND reference);
// The size of the window's client area, and of the window with its frame.
Area clientArea(HWND window);
Area outerSize(HWND window);

std::wstring textOf(HWND window);
std::wstring classOf(HWND window);

// The text of a tooltip control's tool: the one of owner with the id given.
std::wstring toolTipText(HWND tips, HWND owner, UINT_PTR id);

// A tool bar's button by its command id: its rectangle in the bar, its hint (through the
// bar's tooltip control) and whether it shows pressed (checked or pressed).
Area buttonPlace(HWND toolBar, int commandId);
std::wstring buttonHint(HWND toolBar, int commandId);
bool buttonLooksPressed(HWND toolBar, int commandId);

// The texts of a list box's entries, or of a combo box's (plain or ComboBoxEx32).
std::wstring listEntry(HWND list, int index);
std::wstring comboEntry(HWND combo, int index);
int comboCount(HWND combo);
