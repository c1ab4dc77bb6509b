#include "win32ui/startup.h"

#include "win32ui/Unit1.h"
#include "win32ui/Unit2.h"
#include "win32ui/Unit3.h"
#include "win32ui/application_window.h"
#include "win32ui/controls.h"
#include "win32ui/dispatch.h"
#include "win32ui/win32_api.h"

namespace {

// The system may give the first window that the program shows the show command of its start
// in place of the one asked for: the first window shown is the one that the command is for,
// with that command.
void showMainWindow(int showCommand) {
    if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_MINIMIZE ||
        showCommand == SW_SHOWMINIMIZED) {
        // Only the task-bar entry, until the user restores it and the main window with it.
        minimizeApplication(SW_SHOWMINNOACTIVE);
        Form1->placeForFirstShow();
        showAtRestore(Form1->handle());
        return;
    }
    Form1->show(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::ShowWindow(applicationWindow(), SW_SHOWNA);
}

} // namespace

void createWindows(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    setProgramInstance(instance);
    createApplicationWindow(instance);
    Form1 = new TForm1(instance);
    dispatch([] { Form1->FormCreate(); });
    Form2 = new TForm2(instance);
    dispatch([] { Form2->FormCreate(); });
    Form3 = new TForm3(instance);
    Form3->setFileList(Form1);
    Form1->setViewer(Form3);
}

int runMessageLoop(int showCommand) {
    showMainWindow(showCommand);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        Form* const form = Form::holding(message.hwnd);
        if (form && form->preTranslate(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void destroyWindows() {
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
    destroyApplicationWindow();
}
