/*
 * Creates the windows, runs the message loop to its end, then destroys the windows.
 */
#include "win32ui/startup.h"
#include "win32ui/win32_api.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    createWindows(instance);
    const int exitCode = runMessageLoop(showCommand);
    destroyWindows();
    return exitCode;
}
