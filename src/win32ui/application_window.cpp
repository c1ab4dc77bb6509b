#include "win32ui/application_window.h"

#include "win32ui/wide_text.h"
#include "window_logic/window_texts.h"

#include <vector>

namespace {

HWND window = nullptr;
HWND mainForm = nullptr;
HWND lastActiveForm = nullptr;
// The forms that were shown when the application was minimized: restoring it shows them.
std::vector<HWND> formsHidden;

constexpr wchar_t className[] = L"BriskletApplication";

HWND formToActivate() {
    if (lastActiveForm && ::IsWindow(lastActiveForm) && ::IsWindowVisible(lastActiveForm))
        return lastActiveForm;
    return mainForm;
}

BOOL CALLBACK hideShownForm(HWND form, LPARAM) {
    if (::GetWindow(form, GW_OWNER) == window && ::IsWindowVisible(form)) {
        formsHidden.push_back(form);
        ::ShowWindow(form, SW_HIDE);
    }
    return TRUE;
}

void showHiddenForms() {
    for (const HWND form : formsHidden)
        ::ShowWindow(form, SW_SHOWNA);
    formsHidden.clear();
    if (formToActivate())
        ::SetActiveWindow(formToActivate());
}

LRESULT CALLBACK applicationProcedure(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The entry itself is never used: the form that was active gets the activation.
        // While the forms are still hidden from a minimize, the restore activates them.
        if (LOWORD(wParam) != WA_INACTIVE && !::IsIconic(self) && formsHidden.empty() &&
            formToActivate())
            ::SetActiveWindow(formToActivate());
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && !formsHidden.empty())
            showHiddenForms();
        return 0;
    case WM_CLOSE:
        if (mainForm)
            ::SendMessageW(mainForm, WM_CLOSE, 0, 0);
        return 0;
    default:
        return ::DefWindowProcW(self, message, wParam, lParam);
    }
}

} // namespace

HICON applicationIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        ::LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void createApplicationWindow(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = applicationProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = applicationIcon(instance, 32);
    windowClass.hIconSm = applicationIcon(instance, 16);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);
    // No size, in the middle of the screen: a caption and a minimize box for the task bar,
    // nothing to see on the desktop.
    const std::wstring title = wideText(texts::applicationTitle);
    window =
        ::CreateWindowExW(0, className, title.c_str(),
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                          ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2,
                          0, 0, nullptr, nullptr, instance, nullptr);
}

void destroyApplicationWindow() {
    if (window)
        ::DestroyWindow(window);
    window = nullptr;
    mainForm = nullptr;
    lastActiveForm = nullptr;
}

HWND applicationWindow() {
    return window;
}

void setMainForm(HWND form) {
    mainForm = form;
}

void noteActiveForm(HWND form) {
    lastActiveForm = form;
}

void minimizeApplication(int showCommand) {
    // Windows hides the windows that a minimized window owns; Wine leaves them, so they are
    // hidden here, on both alike.
    // Each form hidden passes the activation on to another: the one active before stays the
    // one to activate after the restore.
    const HWND active = lastActiveForm;
    if (formsHidden.empty())
        ::EnumThreadWindows(::GetCurrentThreadId(), hideShownForm, 0);
    ::ShowWindow(window, showCommand);
    lastActiveForm = active;
}

void showAtRestore(HWND form) {
    formsHidden.push_back(form);
}
