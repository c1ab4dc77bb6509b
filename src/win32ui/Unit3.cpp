/*
 * The read-only text viewer window. Its constructor builds a tool bar with four buttons and two
 * text labels, a rich-edit view, a copy pop-up menu and keyboard shortcuts. The ViewerBehaviour
 * hooks are then carried out on those controls. Tool buttons, shortcuts and the menu all arrive as
 * WM_COMMAND, and each command runs its handler inside dispatch. File bytes reach the view through
 * EM_STREAMIN and are converted from code page 1251 piece by piece. Changing a label's text lays
 * the labels out again, and resizing the window lays out the tool bar and view again.
 */
#include "win32ui/Unit3.h"

#include "win32ui/controls.h"
#include "win32ui/dispatch.h"
#include "win32ui/message_box.h"
#include "win32ui/wide_text.h"
#include "win32ui/win32_api.h"
#include "win32ui/window_fonts.h"
#include "window_logic/window_texts.h"

#include <algorithm>
#include <string>

TForm3* Form3 = nullptr;

namespace {

// The view's child id. command ignores it, so the view's notifications do nothing here.
constexpr int IdREdit = 1;
constexpr COLORREF viewGrey = RGB(224, 224, 224);
// Both the tool bar's height and the view's top edge, so the view starts just under the bar.
constexpr int toolBarHeight = 24;
// The width of Lab_Sep, the blank space between the last button and the size label.
constexpr int labelGap = 24;
constexpr UINT cyrillicCodePage = 1251;

// The rich-edit class of the system: msftedit's, or riched20's where msftedit is missing.
const wchar_t* richEditClass() {
    // Loading the library registers its window class, so this must run before createControl asks
    // for the class name.
    if (::LoadLibraryW(L"msftedit.dll"))
        return MSFTEDIT_CLASS;
    ::LoadLibraryW(L"riched20.dll");
    return RICHEDIT_CLASSW;
}

// The view's text read from the bytes in pieces, as UTF-16 characters of code page 1251
// with each line break as CR LF: the view takes a large file without a second copy of it.
class CyrillicTextStream {
  public:
    explicit CyrillicTextStream(const std::string& bytes) : bytes_(bytes) {}

    // The rich edit calls this again and again with the cookie set in takeText. Returning 0 means
    // no error, and writing 0 bytes ends the stream.
    static DWORD CALLBACK fill(DWORD_PTR self, LPBYTE buffer, LONG size, LONG* written) {
        *written = reinterpret_cast<CyrillicTextStream*>(self)->next(buffer, size);
        return 0;
    }

  private:
    // Each byte gives at most two characters (LF: CR LF) of two bytes each.
    LONG next(LPBYTE buffer, LONG size) {
        // Taking at most size/4 bytes makes the worst case fit. For example, size 4096 takes 1024
        // bytes, and if all are LF they become 2048 characters, which is 4096 bytes. Code page
        // 1251 maps one byte to one UTF-16 unit, so a piece never splits a character.
        const std::size_t take =
            std::min(bytes_.size() - read_, static_cast<std::size_t>(size) / 4);
        piece_.clear();
        for (std::size_t i = read_; i < read_ + take; ++i) {
            if (bytes_[i] == '\n')
                piece_ += '\r';
            piece_ += bytes_[i];
        }
        read_ += take;
        // Once every byte has been read the piece is empty, and returning 0 ends the stream.
        if (piece_.empty())
            return 0;
        const int characters = ::MultiByteToWideChar(
            cyrillicCodePage, 0, piece_.data(), static_cast<int>(piece_.size()),
            reinterpret_cast<wchar_t*>(buffer), size / static_cast<LONG>(sizeof(wchar_t)));
        // MultiByteToWideChar counts characters, but the rich edit wants bytes.
        return characters * static_cast<LONG>(sizeof(wchar_t));
    }

    // A reference, so the string must outlive the stream. takeText keeps both alive for the whole
    // EM_STREAMIN call.
    const std::string& bytes_;
    std::size_t read_ = 0;
    std::string piece_;
};

// The label's text width in pixels. The window font is selected into the label's context for the
// measurement, and the old font is put back before the context is released.
int textWidth(HWND label) {
    const std::wstring text = windowText(label);
    const HDC context = ::GetDC(label);
    const HGDIOBJ old = ::SelectObject(context, windowFont());
    SIZE size{};
    ::GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(context, old);
    ::ReleaseDC(label, context);
    return size.cx;
}

} // namespace

TForm3::TForm3(HINSTANCE instance) {
    // The tool bar must exist before the view, because createTextView's setWordWrap sends
    // TB_CHECKBUTTON to ToolBar1.
    create(instance, L"TForm3", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, {600, 450}, false);
    createToolBar();
    createTextView();
    createMenus();
    RECT client{};
    ::GetClientRect(handle(), &client);
    // The controls were created 600 pixels wide, so they are fitted to the real client area here.
    layOut(client.right, client.bottom);
}

// The menu and the image list belong to no window, so they are freed by hand after the window. A
// tool bar does not destroy the image list it was given.
TForm3::~TForm3() {
    destroyWindow();
    ::DestroyMenu(PopupMenu1);
    ::ImageList_Destroy(pictures_);
}

void TForm3::createToolBar() {
    pictures_ =
        pictureList(16, 16, {L"VIEWER_PREV", L"VIEWER_NEXT", L"VIEWER_WRAP", L"VIEWER_CLOSE"});
    ToolBar1 =
        ::createToolBar(handle(), {0, 0, 600, toolBarHeight}, {23, 22}, pictures_,
                        {ToolItem::button(TBut_Prev, 0, texts::previousHint),
                         ToolItem::button(TBut_Next, 1, texts::nextHint), ToolItem::separator(8),
                         ToolItem::button(TBut_Wrap, 2, texts::wrapHint), ToolItem::separator(8),
                         ToolItem::button(TBut_Close, 3, texts::closeViewerHint)});
    const HFONT font = windowFont();
    // The labels are children of the tool bar, so their WM_CTLCOLORSTATIC goes to the bar, which
    // forwards it to this form. They start with zero width, and layOutLabels sizes them.
    Lab_Sep = createControl(ToolBar1, L"STATIC", L"", 0, 0, {0, 0, labelGap, 22}, 0, font);
    Lab_Size = createControl(ToolBar1, L"STATIC", L"", SS_CENTERIMAGE | SS_NOPREFIX, 0,
                             {0, 0, 0, 22}, 0, font);
    Lab_SCount = createControl(ToolBar1, L"STATIC", L"", SS_CENTERIMAGE | SS_NOPREFIX, 0,
                               {0, 0, 0, 22}, 0, font);
    layOutLabels();
}

void TForm3::createTextView() {
    REdit = createControl(handle(), richEditClass(), L"",
                          ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                              WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                          WS_EX_CLIENTEDGE, {0, toolBarHeight, 600, 400}, IdREdit, windowFont());
    // Plain text whatever the file holds; nothing is typed, so no undo beyond one step.
    ::SendMessageW(REdit, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO | TM_MULTICODEPAGE, 0);
    ::SendMessageW(REdit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    ::SendMessageW(REdit, EM_SETBKGNDCOLOR, 0, viewGrey);
    // Also clears wordWrap_ and unchecks the Wrap button, so the flag, the button and the view
    // agree.
    setWordWrap(false);
}

void TForm3::createMenus() {
    PopupMenu1 = ::CreatePopupMenu();
    // The tab sets the shortcut's text apart in the menu line.
    const std::wstring copy = wideText(texts::copyCaption) + L"\tCtrl+C";
    ::AppendMenuW(PopupMenu1, MF_STRING, N_Copy, copy.c_str());
    // The window-wide shortcuts come before the view's own use of the same keys.
    ACCEL shortcuts[] = {
        {FVIRTKEY | FCONTROL, VK_LEFT, N_Prev}, {FVIRTKEY | FCONTROL, VK_RIGHT, N_Next},
        {FVIRTKEY | FCONTROL, 'W', N_Wrap},     {FVIRTKEY, VK_ESCAPE, N_Close},
        {FVIRTKEY | FCONTROL, 'C', N_Copy},
    };
    // Each shortcut's command equals a tool button's id, or N_Copy, so command() treats a key
    // press and a click alike.
    setAccelerators(::CreateAcceleratorTableW(shortcuts, static_cast<int>(std::size(shortcuts))));
}

LRESULT TForm3::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only the id is used. Notification codes are ignored.
        command(LOWORD(wParam));
        return 0;
    // Paints the tool bar's labels in the button-face colour so they blend into the bar. A system
    // colour brush is not freed.
    case WM_CTLCOLORSTATIC:
        ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == REdit) {
            // The casts to short keep negative screen coordinates on monitors left of or above the
            // primary one.
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // -1 means the menu was asked for from the keyboard, so it opens at the mouse pointer.
            // The chosen item arrives back here as WM_COMMAND N_Copy.
            if (lParam == -1)
                ::GetCursorPos(&at);
            ::TrackPopupMenu(PopupMenu1, TPM_RIGHTBUTTON, at.x, at.y, 0, handle(), nullptr);
            return 0;
        }
        // A context menu for any other window gets Form's default handling.
        break;
    case WM_SIZE:
        layOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        break;
    }
    return Form::handleMessage(message, wParam, lParam);
}

void TForm3::command(int id) {
    switch (id) {
    // Every handler runs inside dispatch, so an exception becomes an error report and does not
    // cross the window procedure.
    case TBut_Prev:
        dispatch([this] { N_PrevClick(); });
        break;
    case TBut_Next:
        dispatch([this] { N_NextClick(); });
        break;
    case TBut_Wrap:
        dispatch([this] { N_WrapClick(); });
        break;
    case TBut_Close:
        dispatch([this] { N_CloseClick(); });
        break;
    case N_Copy:
        dispatch([this] { N_CopyClick(); });
        break;
    default:
        break;
    }
}

// When the client area is shorter than the tool bar, the view gets height 0 rather than a negative
// one. A minimized window has height 0, for example.
void TForm3::layOut(int width, int height) {
    ::MoveWindow(ToolBar1, 0, 0, width, toolBarHeight, TRUE);
    // WM_SIZE can arrive during create, before createTextView has made the view.
    if (REdit)
        ::MoveWindow(REdit, 0, toolBarHeight, width,
                     height > toolBarHeight ? height - toolBarHeight : 0, TRUE);
}

// After the last button: a gap, then the two labels, each as wide as its text.
void TForm3::layOutLabels() {
    RECT last{};
    // The last item is the Close button at index 5 of the six items, counting the separators. The
    // labels take its top and height.
    const auto count = static_cast<int>(::SendMessageW(ToolBar1, TB_BUTTONCOUNT, 0, 0));
    ::SendMessageW(ToolBar1, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                   reinterpret_cast<LPARAM>(&last));
    const int top = last.top;
    const int height = last.bottom - last.top;
    int left = last.right;
    // Coordinates are in the tool bar's client area. For example, if Close ends at x=120, then
    // Lab_Sep spans 120–144 and Lab_Size starts at 144 with its text's width.
    for (const HWND label : {Lab_Sep, Lab_Size, Lab_SCount}) {
        const int width = label == Lab_Sep ? labelGap : textWidth(label);
        ::MoveWindow(label, left, top, width, height, TRUE);
        left += width;
    }
}

// Puts the caret at the first character and scrolls both ways back to the top-left corner.
void TForm3::showTextStart() {
    ::SendMessageW(REdit, EM_SETSEL, 0, 0);
    ::SendMessageW(REdit, WM_VSCROLL, SB_TOP, 0);
    ::SendMessageW(REdit, WM_HSCROLL, SB_LEFT, 0);
}

void TForm3::drawTitle(const std::string& text) {
    ::SetWindowTextW(handle(), wideText(text).c_str());
}

void TForm3::clearText() {
    ::SetWindowTextW(REdit, L"");
}

// text is passed by value and stays alive until EM_STREAMIN returns, which is after the last fill
// call. Without SFF_SELECTION, the stream replaces the whole content.
void TForm3::takeText(ViewText text) {
    CyrillicTextStream source(text.bytes());
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = CyrillicTextStream::fill;
    ::SendMessageW(REdit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
    showTextStart();
}

std::size_t TForm3::textLength() const {
    // Code page 1200 is UTF-16, so the count is in characters, with each line break counted as
    // two, CR and LF.
    GETTEXTLENGTHEX how{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    const auto length =
        ::SendMessageW(REdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
    // Any result that is not positive counts as an empty text.
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::size_t TForm3::laidOutLines() const {
    // The count is of lines as laid out, so each wrapped part of a line counts separately. An
    // empty view still reports one line.
    const auto lines = ::SendMessageW(REdit, EM_GETLINECOUNT, 0, 0);
    return lines > 0 ? static_cast<std::size_t>(lines) : 1;
}

bool TForm3::lastLineEmpty() const {
    const auto last = ::SendMessageW(REdit, EM_GETLINECOUNT, 0, 0) - 1;
    // EM_LINELENGTH takes a character index, not a line number, so the last line's first character
    // is looked up first.
    const auto start = ::SendMessageW(REdit, EM_LINEINDEX, static_cast<WPARAM>(last), 0);
    // Zero length means the text is empty or ends with a line break.
    return ::SendMessageW(REdit, EM_LINELENGTH, static_cast<WPARAM>(start), 0) == 0;
}

void TForm3::setWordWrap(bool on) {
    wordWrap_ = on;
    // A target width of 0 wraps at the view's edge; 1 never wraps.
    ::SendMessageW(REdit, EM_SETTARGETDEVICE, 0, on ? 0 : 1);
    ::SendMessageW(ToolBar1, TB_CHECKBUTTON, TBut_Wrap, MAKELPARAM(on ? TRUE : FALSE, 0));
    // Turning wrapping on or off changes the layout, so the view goes back to the start.
    showTextStart();
}

void TForm3::drawSize(const std::string& text) {
    ::SetWindowTextW(Lab_Size, wideText(text).c_str());
    // The new text changes the label's width, which moves the count label after it.
    layOutLabels();
}

void TForm3::drawLineCount(const std::string& text) {
    ::SetWindowTextW(Lab_SCount, wideText(text).c_str());
    layOutLabels();
}

void TForm3::copySelection() {
    ::SendMessageW(REdit, WM_COPY, 0, 0);
}

void TForm3::showMessage(std::string_view text) {
    messageBox(text);
}

// Plays the system's default sound.
void TForm3::beep() {
    ::MessageBeep(MB_OK);
}
