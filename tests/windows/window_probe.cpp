/*
 * Reads geometry, text and state from live Win32 windows and common controls so tests can check
 * them. Window rectangles become Area values, and toolbars, tooltips, list boxes and combo boxes
 * are queried by sending them messages. Failed lookups return sentinel text such as "(no entry)"
 * or the area {-1,-1,0,0} instead of reporting an error.
 */
#include "window_probe.h"

#include <commctrl.h>

std::ostream& operator<<(std::ostream& out, const Area& place) {
    return out << place.left << "," << place.top << " " << place.width << "x" << place.height;
}

namespace {

Area areaOf(const RECT& rect) {
    // Converts edges to sizes, so the rect {10,20,110,70} becomes 10,20 100x50.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

Area placeIn(HWND window, HWND reference) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return areaOf(rect);
}

Area clientArea(HWND window) {
    RECT rect{};
    ::GetClientRect(window, &rect);
    return areaOf(rect);
}

Area outerSize(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring textOf(HWND window) {
    // One extra slot holds the terminating null, and the string is then cut to the count actually
    // copied.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

Area buttonPlace(HWND toolBar, int commandId) {
    const LRESULT index = ::SendMessageW(toolBar, TB_COMMANDTOINDEX, WPARAM(commandId), 0);
    RECT rect{};
    // TB_COMMANDTOINDEX gives a negative index for an unknown command id, so that case and a
    // failed TB_GETITEMRECT both return the sentinel area.
    if (index < 0 || !::SendMessageW(toolBar, TB_GETITEMRECT, WPARAM(index), LPARAM(&rect)))
        return {-1, -1, 0, 0};
    return areaOf(rect);
}

std::wstring toolTipText(HWND tips, HWND owner, UINT_PTR id) {
    if (!tips)
        return L"(no tooltip control)";
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = text;
    ::SendMessageW(tips, TTM_GETTEXTW, WPARAM(std::size(text)), LPARAM(&tool));
    return text;
}

std::wstring buttonHint(HWND toolBar, int commandId) {
    const auto tips = reinterpret_cast<HWND>(::SendMessageW(toolBar, TB_GETTOOLTIPS, 0, 0));
    return toolTipText(tips, toolBar, UINT_PTR(commandId));
}

bool buttonLooksPressed(HWND toolBar, int commandId) {
    // A toggle button counts as pressed while it is checked, even when it is not held down.
    return ::SendMessageW(toolBar, TB_ISBUTTONCHECKED, WPARAM(commandId), 0) ||
           ::SendMessageW(toolBar, TB_ISBUTTONPRESSED, WPARAM(commandId), 0);
}

std::wstring listEntry(HWND list, int index) {
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_GETTEXTLEN returns LB_ERR, a negative value, when the index is out of range.
    if (length < 0)
        return L"(no entry)";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring comboEntry(HWND combo, int index) {
    // ComboBoxEx controls are read with CBEM_GETITEMW into a 256-character buffer, and plain combo
    // boxes use the length-then-text pair below.
    if (classOf(combo) == WC_COMBOBOXEXW) {
        wchar_t text[256] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = index;
        item.pszText = text;
        item.cchTextMax = int(std::size(text));
        ::SendMessageW(combo, CBEM_GETITEMW, 0, LPARAM(&item));
        return text;
    }
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return L"(no entry)";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int comboCount(HWND combo) {
    return static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
}
