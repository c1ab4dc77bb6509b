#include "win32ui/error_report.h"

#include "base/error_text.h"
#include "win32ui/task_modal_box.h"

void showErrorReport(std::string_view message) {
    // A list still holding the mouse after a press would swallow the clicks on the box.
    ::ReleaseCapture();
    showTaskModalBox(errorReportText(message), MB_OK | MB_ICONERROR);
}
