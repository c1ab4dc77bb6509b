#pragma once

#include "win32ui/win32_api.h"

#include <string>

// A top-level window of the program: owned by the application window, so that it has no
// task-bar entry of its own; its controls' keys reach it first through preTranslate, which
// the message loop calls; it hands the focus back to the control that had it when it is
// activated again, or to its first control.
class Form {
  public:
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND handle() const { return handle_; }
    bool isShown() const { return ::IsWindowVisible(handle_) != FALSE; }

    // Makes the window visible: centred on the desktop the first time, afterwards where and
    // as large as it was left (maximized too); activated unless the show command says
    // otherwise.
    void show(int showCommand = SW_SHOW);
    // Takes the place of the first showing without showing the window: centred on the
    // desktop, once.
    void placeForFirstShow();
    // Shows the window and brings it to the front.
    void showInFront();
    void hide() { ::ShowWindow(handle_, SW_HIDE); }

    // The form whose window holds window (itself or a control inside it), or null.
    static Form* holding(HWND window);
    // What the form does with a message of the message loop before it goes to its window:
    // shortcuts, the key preview, Tab. True when the message is used up.
    bool preTranslate(MSG& message);

  protected:
    Form() = default;
    virtual ~Form();

    void create(HINSTANCE instance, const wchar_t* className, std::wstring_view title, DWORD style,
                SIZE size, bool sizeIsClient);
    void setAccelerators(HACCEL accelerators) { accelerators_ = accelerators; }
    // Each form's destructor destroys its window while the form is still whole: the window's
    // last messages reach its own handlers.
    void destroyWindow();

    // The window's messages; what it does not handle goes to the default.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The control that gets the focus when the window becomes active and none of its
    // controls had it.
    virtual HWND firstFocus() const = 0;
    // Keys and characters of the window and its controls, before they reach them. True when
    // the message is used up.
    virtual bool previewKey(const MSG& message);

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void activated(bool active);
    void moveFocusByTab(bool backwards);

    HWND handle_ = nullptr;
    HWND savedFocus_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool placed_ = false;
};
