/*
 * Builds the help window. A read-only multiline edit fills the client area with the help text, and
 * an about block of a second edit and three static texts is layered over its top. A tooltip
 * control gives the two link texts their hints, which setSiteHint and setMailHint fill in later.
 * controlColour paints everything teal and setCursor picks cursors over the about block. Link
 * clicks, keys and focus on the about block go through dispatch to the form's handlers.
 */
#include "win32ui/Unit2.h"

#include "win32ui/controls.h"
#include "win32ui/dispatch.h"
#include "win32ui/wide_text.h"
#include "win32ui/win32_api.h"
#include "win32ui/window_fonts.h"
#include "window_logic/window_texts.h"

TForm2* Form2 = nullptr;

namespace {

// Numbered from 1. command() matches IdSite, IdPost and IdMemo2 together with their notifications.
enum Control : int { IdMemo1 = 1, IdMemo2, IdPName, IdSite, IdPost };

constexpr COLORREF teal = RGB(0, 128, 128);
constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF aqua = RGB(0, 255, 255);
constexpr COLORREF lime = RGB(0, 255, 0);

// Measures on the screen DC with the given font, then restores the DC's old font and releases the
// DC.
SIZE textSize(HFONT font, const std::wstring& text) {
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(screen, font);
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return size;
}

} // namespace

TForm2::TForm2(HINSTANCE instance) {
    // Made before the window, since every WM_CTLCOLOR answer returns it. It is freed in the
    // destructor after destroyWindow.
    teal_ = ::CreateSolidBrush(teal);
    create(instance, L"TForm2", wideText(texts::helpTitle),
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
               WS_CLIPCHILDREN,
           {392, 423}, true);
    // Starts at the full client size. WM_SIZE keeps it matched to the client area afterwards.
    Memo1 = createControl(handle(), L"EDIT", withCrLf(helpText()),
                          ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP |
                              WS_CLIPSIBLINGS,
                          WS_EX_CLIENTEDGE, {0, 0, 392, 423}, IdMemo1, helpFont());
    createAboutBlock();
    createLinkHints();
}

TForm2::~TForm2() {
    destroyWindow();
    ::DeleteObject(teal_);
}

void TForm2::createAboutBlock() {
    // The three leading CR LFs leave the top of Memo2 blank for the static texts placed over it.
    Memo2 = createControl(handle(), L"EDIT", L"\r\n\r\n\r\n" + wideText(texts::dateline),
                          ES_MULTILINE | ES_READONLY | WS_BORDER | WS_CLIPSIBLINGS, 0,
                          {1, 1, 373, 74}, IdMemo2, helpFont());
    const std::wstring name = wideText(texts::applicationTitle);
    // The name label is sized to its measured text in the product name font.
    const SIZE nameSize = textSize(productNameFont(), name);
    SText_PName = createControl(handle(), L"STATIC", name, SS_LEFT | SS_NOPREFIX, 0,
                                {52, 8, nameSize.cx, nameSize.cy}, IdPName, productNameFont());
    // Empty until drawSiteCaption. SS_NOTIFY is what makes a static send STN_CLICKED.
    SText_Site = createControl(handle(), L"STATIC", L"", SS_CENTER | SS_NOTIFY | SS_NOPREFIX, 0,
                               {106, 32, 160, 16}, IdSite, linkFont());
    SText_Post = createControl(handle(), L"STATIC", wideText(texts::makerName),
                               SS_CENTER | SS_NOTIFY | SS_NOPREFIX, 0, {126, 51, 120, 16}, IdPost,
                               linkFont());
    // The help text at the bottom, the about block over it, the three texts on top.
    ::SetWindowPos(Memo2, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(Memo1, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm2::createLinkHints() {
    // TTS_ALWAYSTIP shows hints even while the window is inactive.
    LinkHints = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr,
                                  programInstance(), nullptr);
    for (const HWND link : {SText_Site, SText_Post}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND makes uId the link's handle. TTF_SUBCLASS lets the tooltip watch that
        // control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle();
        tool.uId = reinterpret_cast<UINT_PTR>(link);
        // Empty until setHint gives the tool its text.
        tool.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(LinkHints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

LRESULT TForm2::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return controlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        // Only for client-area hits. When setCursor declines, the default handling picks the
        // cursor.
        if (LOWORD(lParam) == HTCLIENT && setCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        break;
    case WM_SIZE:
        ::MoveWindow(Memo1, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default:
        break;
    }
    return Form::handleMessage(message, wParam, lParam);
}

bool TForm2::previewKey(const MSG& message) {
    // Every key press goes to FormKeyDown, and the message is always passed on.
    if (message.message == WM_KEYDOWN)
        dispatch([&] { FormKeyDown(static_cast<int>(message.wParam)); });
    return false;
}

void TForm2::command(int id, int notification) {
    if (id == IdSite && notification == STN_CLICKED)
        dispatch([this] { SText_SiteClick(); });
    else if (id == IdPost && notification == STN_CLICKED)
        dispatch([this] { SText_PostClick(); });
    else if (id == IdMemo2 && notification == EN_SETFOCUS)
        dispatch([this] { Memo2Enter(); });
}

// Teal background for every static and edit. The product name is aqua, the links lime, and all
// other text yellow.
LRESULT TForm2::controlColour(HDC context, HWND control) {
    COLORREF text = yellow;
    if (control == SText_PName)
        text = aqua;
    else if (control == SText_Site || control == SText_Post)
        text = lime;
    ::SetTextColor(context, text);
    ::SetBkColor(context, teal);
    return reinterpret_cast<LRESULT>(teal_);
}

// The about block shows the normal arrow, not the text cursor; the links the hand.
bool TForm2::setCursor(HWND control) {
    const wchar_t* cursor = nullptr;
    if (control == Memo2)
        cursor = IDC_ARROW;
    else if (control == SText_Site || control == SText_Post)
        cursor = IDC_HAND;
    if (!cursor)
        return false;
    ::SetCursor(::LoadCursorW(nullptr, cursor));
    return true;
}

// Finds the tool by the same window and uId that createLinkHints registered.
void TForm2::setHint(HWND link, const std::string& text) {
    std::wstring hint = wideText(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(link);
    tool.lpszText = hint.data();
    ::SendMessageW(LinkHints, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm2::drawSiteCaption(const std::string& text) {
    ::SetWindowTextW(SText_Site, wideText(text).c_str());
}

void TForm2::setSiteHint(const std::string& text) {
    setHint(SText_Site, text);
}

void TForm2::setMailHint(const std::string& text) {
    setHint(SText_Post, text);
}

void TForm2::openLink(const std::string& target) {
    ::ShellExecuteW(handle(), nullptr, wideText(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
