/*
 * Gives each top-level window an object and routes its messages to it. create registers the window
 * class and creates the window with the Form as its creation parameter; windowProcedure ties the
 * handle to the object through the window's user data and passes each message to the virtual
 * handleMessage. A shared registry of live forms lets the message loop find, through holding, the
 * form a message belongs to, so that its preTranslate sees shortcuts, previewed keys and Tab
 * first. Activation saves the focused control and restores it later.
 */
#include "win32ui/form.h"

#include "win32ui/application_window.h"

#include <algorithm>
#include <vector>

namespace {

// Holds every form from its create call until its destructor. It is function-local, so it is built
// on first use.
std::vector<Form*>& forms() {
    static std::vector<Form*> all;
    return all;
}

// The high-order bit of GetKeyState is set while the key is down, as of the message being handled
// rather than at this instant.
bool keyDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

// Centres the window in the work area, which leaves out the task bar. For example, a
// 400-pixel-wide frame in a work area from 0 to 1280 gets left = 0 + (1280 - 400) / 2 = 440.
void centreOnDesktop(HWND window) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    RECT desktop{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(window, nullptr, desktop.left + (desktop.right - desktop.left - width) / 2,
                   desktop.top + (desktop.bottom - desktop.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

Form::~Form() {
    // The form is removed from the registry first, so holding no longer finds a form whose
    // destruction has begun.
    std::erase(forms(), this);
    destroyWindow();
    if (accelerators_)
        ::DestroyAcceleratorTable(accelerators_);
}

void Form::create(HINSTANCE instance, const wchar_t* className, std::wstring_view title,
                  DWORD style, SIZE size, bool sizeIsClient) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = applicationIcon(instance, 32);
    windowClass.hIconSm = applicationIcon(instance, 16);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);

    // With sizeIsClient the size is the client area. AdjustWindowRectEx grows the rectangle by the
    // frame and caption that the style adds, so the window size passed on is larger.
    RECT frame{0, 0, size.cx, size.cy};
    if (sizeIsClient)
        ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const std::wstring caption(title);
    // The form is registered before the window exists. The handle itself is set by windowProcedure
    // on WM_NCCREATE, because this object is passed as the creation parameter.
    forms().push_back(this);
    ::CreateWindowExW(0, className, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                      frame.right - frame.left, frame.bottom - frame.top, applicationWindow(),
                      nullptr, instance, this);
}

void Form::destroyWindow() {
    if (handle_)
        ::DestroyWindow(handle_);
}

Form* Form::holding(HWND window) {
    // A message for a control carries the control's handle. GA_ROOT climbs to the top-level
    // window, which is then compared with each form's handle.
    const HWND root = ::GetAncestor(window, GA_ROOT);
    const auto found = std::find_if(forms().begin(), forms().end(),
                                    [root](const Form* form) { return form->handle_ == root; });
    return found == forms().end() ? nullptr : *found;
}

// placed_ is set even when the window was placed without being shown, so a later show keeps
// wherever the window was left.
void Form::placeForFirstShow() {
    if (!placed_)
        centreOnDesktop(handle_);
    placed_ = true;
}

void Form::show(int showCommand) {
    placeForFirstShow();
    ::ShowWindow(handle_, showCommand);
}

void Form::showInFront() {
    show();
    ::SetForegroundWindow(handle_);
}

bool Form::preTranslate(MSG& message) {
    if (accelerators_ && ::TranslateAcceleratorW(handle_, accelerators_, &message))
        return true;
    // Shortcuts come first. After that, only keyboard messages go on to the preview and to Tab, so
    // mouse and other messages pass untouched to TranslateMessage and DispatchMessage.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    if (previewKey(message))
        return true;
    // Tab with Ctrl or Alt is left to the controls and the system. Shift+Tab moves backwards.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !keyDown(VK_CONTROL) &&
        !keyDown(VK_MENU)) {
        moveFocusByTab(keyDown(VK_SHIFT));
        return true;
    }
    return false;
}

bool Form::previewKey(const MSG&) {
    return false;
}

LRESULT Form::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The low word is WA_ACTIVE, WA_CLICKACTIVE or WA_INACTIVE, and only the last means losing
        // activation. Returning 0 without calling DefWindowProcW stops the default from setting
        // the focus itself.
        activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        // The form's own window got the focus, so activated passes it on to one of the controls.
        activated(true);
        return 0;
    case WM_CLOSE:
        // Only the main window's closing ends the program; the others are kept for their
        // next showing.
        hide();
        return 0;
    default:
        return ::DefWindowProcW(handle_, message, wParam, lParam);
    }
}

void Form::activated(bool active) {
    // On deactivation the focused control is remembered, but only if it belongs to this form.
    if (!active) {
        const HWND focus = ::GetFocus();
        if (focus && ::IsChild(handle_, focus))
            savedFocus_ = focus;
        return;
    }
    noteActiveForm(handle_);
    // Nothing is focused while the window is minimized.
    if (::IsIconic(handle_))
        return;
    const HWND focus = ::GetFocus();
    // A control of this form that is already focused, for example by the click that activated the
    // form, is left alone.
    if (focus && ::IsChild(handle_, focus))
        return;
    // The saved control may have been destroyed, hidden or disabled since it was saved; in that
    // case firstFocus is used instead.
    const bool savedUsable = savedFocus_ && ::IsWindow(savedFocus_) &&
                             ::IsWindowVisible(savedFocus_) && ::IsWindowEnabled(savedFocus_);
    ::SetFocus(savedUsable ? savedFocus_ : firstFocus());
}

void Form::moveFocusByTab(bool backwards) {
    // GetNextDlgTabItem walks the form's WS_TABSTOP controls in z-order and wraps around at the
    // ends.
    const HWND next = ::GetNextDlgTabItem(handle_, ::GetFocus(), backwards ? TRUE : FALSE);
    if (next)
        ::SetFocus(next);
}

LRESULT CALLBACK Form::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no form yet.
    if (!form)
        return ::DefWindowProcW(window, message, wParam, lParam);
    // WM_NCDESTROY is the window's last message. Clearing handle_ here stops destroyWindow in the
    // destructor from destroying a handle that no longer exists.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}
