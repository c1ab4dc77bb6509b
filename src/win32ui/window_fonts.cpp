/*
 * Makes the program's fonts on first use, each held in a function-local static, and sets fonts on
 * controls.
 */
#include "win32ui/window_fonts.h"

namespace {

HFONT makeFont(const wchar_t* face, int height, int weight, bool underline, BYTE charSet) {
    // A negative height asks for the character height rather than the cell height. For example,
    // -11 gives letters 11 units tall, not counting internal leading.
    return ::CreateFontW(-height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE, charSet,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace

HFONT windowFont() {
    static const HFONT font = makeFont(L"MS Sans Serif", 11, FW_NORMAL, false, DEFAULT_CHARSET);
    return font;
}

HFONT helpFont() {
    static const HFONT font = makeFont(L"MS Sans Serif", 13, FW_NORMAL, false, DEFAULT_CHARSET);
    return font;
}

HFONT linkFont() {
    static const HFONT font = makeFont(L"MS Sans Serif", 13, FW_NORMAL, true, DEFAULT_CHARSET);
    return font;
}

HFONT productNameFont() {
    static const HFONT font = makeFont(L"Times New Roman", 20, FW_BOLD, false, RUSSIAN_CHARSET);
    return font;
}

// FALSE asks the control not to redraw now; it shows the font at its next painting.
void setFont(HWND control, HFONT font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}
