#include "win32ui/error_report.h"

#include "base/error_text.h"
#include "win32ui/wide_text.h"
#include "window_logic/window_texts.h"

#include <windows.h>

void showErrorReport(std::string_view message) {
    // A list still holding the mouse after a press would swallow the clicks on the box.
    ::ReleaseCapture();
    ::MessageBoxW(nullptr, wideText(errorReportText(message)).c_str(),
                  wideText(texts::applicationTitle).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
