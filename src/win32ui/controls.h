#pragma once

#include "win32ui/win32_api.h"

#include <initializer_list>
#include <string>
#include <string_view>

// A control's place in its parent's client area, in pixels.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

// A child window: visible, with the font given.
HWND createControl(HWND parent, const wchar_t* className, std::wstring_view text, DWORD style,
                   DWORD extendedStyle, Place place, int id, HFONT font);

// A container inside a form (a group box, a tool bar) passes what its controls tell their
// parent (commands, notifications, colours, owner drawing) on to the form, which handles
// them all in one place.
void passNotificationsToForm(HWND container);

// Pictures from the program's bitmaps, all of one size, magenta being transparent.
HIMAGELIST pictureList(int width, int height, std::initializer_list<const wchar_t*> bitmaps);

// One item of a tool bar: a button (its command, picture and hint), a separator (a line in
// a gap) or a blank gap, each of its width in pixels.
struct ToolItem {
    enum class Kind { Button, Separator, Gap };
    Kind kind;
    int command;
    int picture;
    std::string_view hint;
    int width;

    static ToolItem button(int command, int picture, std::string_view hint) {
        return {Kind::Button, command, picture, hint, 0};
    }
    static ToolItem separator(int width) { return {Kind::Separator, 0, 0, {}, width}; }
    static ToolItem gap(int width) { return {Kind::Gap, 0, 0, {}, width}; }
};

// A flat tool bar without a border or divider, at place, with tooltips: buttons of the size
// given, each showing its picture and, under the mouse, its hint.
HWND createToolBar(HWND parent, Place place, SIZE buttonSize, HIMAGELIST pictures,
                   std::initializer_list<ToolItem> items);

// The text with each line break as CR LF, where the Win32 controls break their lines.
std::wstring withCrLf(std::string_view utf8);
// The text of a window or control.
std::wstring windowText(HWND window);

// The instance whose resources the windows use.
HINSTANCE programInstance();
void setProgramInstance(HINSTANCE instance);
