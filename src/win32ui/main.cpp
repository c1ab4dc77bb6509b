#include "win32ui/message_box.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    messageBox("Brisklet");
    return 0;
}
