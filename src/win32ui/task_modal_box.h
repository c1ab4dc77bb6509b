#pragma once

#include "win32ui/win32_api.h"

#include <string_view>

// The system's message box with the program's title as caption, the text (UTF-8) and the
// style's icon and buttons, task-modal: every window of the program is disabled while it is
// open. The window that was active before is active again when it closes: the system would
// activate whichever of the program's windows comes next.
void showTaskModalBox(std::string_view text, UINT style);
