/*
 * Shared helpers that create and wire the forms' controls. One stored instance handle serves both
 * window creation and the loading of bitmap resources, so setProgramInstance must run before any
 * control or picture list is made. createControl is where each visible child gets its font.
 * createToolBar builds a flat bar from ToolItem lists using createControl, pictures from
 * pictureList and the tooltips' texts. Containers are subclassed so that messages from their
 * direct children reach the top-level form, and every tool bar is subclassed this way.
 */
#include "win32ui/controls.h"

#include "win32ui/wide_text.h"
#include "win32ui/window_fonts.h"

#include <string>

namespace {

HINSTANCE instance = nullptr;

// The control that a message to a container comes from, when it is one of the container's
// own controls (a tool bar's tooltip, a pop-up of its own, speaks to the container alone).
HWND sendingControl(UINT message, LPARAM lParam) {
    // Menus and accelerators send WM_COMMAND with lParam 0, so they give no control and are not
    // forwarded.
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    default:
        return nullptr;
    }
}

LRESULT CALLBACK containerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR) {
    // An owner-drawn list asks for its lines' height while it is being created, before it
    // can be told by its handle.
    if (message == WM_MEASUREITEM)
        return ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wParam, lParam);
    const HWND control = sendingControl(message, lParam);
    // Only direct children are forwarded. A tooltip is an owned pop-up, not a child, so its
    // messages stay with the container.
    if (control && ::GetParent(control) == window && ::IsChild(window, control))
        return ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wParam, lParam);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

HINSTANCE programInstance() {
    return instance;
}

void setProgramInstance(HINSTANCE program) {
    instance = program;
}

HWND createControl(HWND parent, const wchar_t* className, std::wstring_view text, DWORD style,
                   DWORD extendedStyle, Place place, int id, HFONT font) {
    // A wstring_view need not end in a null, so the text is copied into a null-terminated string.
    const std::wstring caption(text);
    // For a child window, the HMENU argument carries the control id.
    const HWND control =
        ::CreateWindowExW(extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style,
                          place.left, place.top, place.width, place.height, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    setFont(control, font);
    return control;
}

void passNotificationsToForm(HWND container) {
    ::SetWindowSubclass(container, containerProcedure, 1, 0);
}

HIMAGELIST pictureList(int width, int height, std::initializer_list<const wchar_t*> bitmaps) {
    const HIMAGELIST list = ::ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK,
                                               static_cast<int>(bitmaps.size()), 0);
    for (const wchar_t* name : bitmaps) {
        const auto bitmap =
            static_cast<HBITMAP>(::LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        ::ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
        ::DeleteObject(bitmap);
    }
    return list;
}

HWND createToolBar(HWND parent, Place place, SIZE buttonSize, HIMAGELIST pictures,
                   std::initializer_list<ToolItem> items) {
    // CCS_NORESIZE and CCS_NOPARENTALIGN keep the bar at place instead of stretching it across the
    // top of the parent.
    const HWND bar = createControl(parent, TOOLBARCLASSNAMEW, L"",
                                   TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                       CCS_NOPARENTALIGN | CCS_NODIVIDER | WS_CLIPCHILDREN,
                                   0, place, 0, windowFont());
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures));
    int pictureWidth = 0;
    int pictureHeight = 0;
    ::ImageList_GetIconSize(pictures, &pictureWidth, &pictureHeight);
    ::SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(pictureWidth, pictureHeight));
    for (const ToolItem& item : items) {
        TBBUTTON button{};
        // A separator's iBitmap holds its width, and a gap has no picture.
        button.iBitmap = item.kind == ToolItem::Kind::Button      ? item.picture
                         : item.kind == ToolItem::Kind::Separator ? item.width
                                                                  : I_IMAGENONE;
        button.idCommand = item.command;
        // A gap is a button without a picture that is never enabled: a flat tool bar draws
        // a line in each separator, and nothing at all for such a button.
        button.fsState =
            static_cast<BYTE>(item.kind == ToolItem::Kind::Button ? TBSTATE_ENABLED : 0);
        button.fsStyle =
            static_cast<BYTE>(item.kind == ToolItem::Kind::Separator ? BTNS_SEP : BTNS_BUTTON);
        ::SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    ::SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonSize.cx, buttonSize.cy));
    // The index counts every item in the order they were added. For example, Button, Separator(8),
    // Gap(30) sets width 30 on index 2. Gaps are sized after the button size has been set.
    int index = 0;
    for (const ToolItem& item : items) {
        if (item.kind == ToolItem::Kind::Gap) {
            TBBUTTONINFOW size{};
            size.cbSize = sizeof size;
            size.dwMask = TBIF_SIZE | TBIF_BYINDEX;
            size.cx = static_cast<WORD>(item.width);
            ::SendMessageW(bar, TB_SETBUTTONINFOW, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&size));
        }
        ++index;
    }
    // The hints are the tooltips' own texts, so that they read back as they show.
    const auto tips = reinterpret_cast<HWND>(::SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    for (const ToolItem& item : items) {
        if (item.kind != ToolItem::Kind::Button || !tips)
            continue;
        std::wstring hint = wideText(item.hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = bar;
        tool.uId = static_cast<UINT_PTR>(item.command);
        tool.hinst = nullptr;
        // hint lives until SendMessageW returns.
        tool.lpszText = hint.data();
        ::SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    passNotificationsToForm(bar);
    return bar;
}

std::wstring withCrLf(std::string_view utf8) {
    std::wstring lines;
    for (const wchar_t character : wideText(utf8)) {
        // For example, "a\nb" becomes "a\r\nb".
        if (character == L'\n')
            lines += L'\r';
        lines += character;
    }
    return lines;
}

std::wstring windowText(HWND window) {
    // The extra character is room for the terminating null.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    // Cutting the string to the count actually copied drops the null, and it also allows for a
    // text that got shorter between the two calls.
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
