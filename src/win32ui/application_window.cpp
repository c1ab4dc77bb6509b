#include "win32ui/application_window.h"

#include "win32ui/wide_text.h"
#include "window_logic/window_texts.h"

namespace {

HWND window = nullptr;
HWND mainForm = nullptr;
HWND lastActiveForm = nullptr;

constexpr wchar_t className[] = L"BriskletApplication";

HWND formToActivate() {
    if (lastActiveForm && ::IsWindow(lastActiveForm) && ::IsWindowVisible(lastActiveForm))
        return lastActiveForm;
    return mainForm;
}

LRESULT CALLBACK applicationProcedure(HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The entry itself is never used: the form that was active gets the activation.
        if (LOWORD(wParam) != WA_INACTIVE && !::IsIconic(self) && formToActivate())
            ::SetActiveWindow(formToActivate());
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
    ::ShowWindow(window, showCommand);
}
