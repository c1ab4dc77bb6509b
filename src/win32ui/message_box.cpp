#include "win32ui/message_box.h"

#include "win32ui/wide_text.h"
#include "window_logic/window_texts.h"

#include <windows.h>

void messageBox(std::string_view text) {
    // Task-modal: every window of the program is disabled while the box is open, and the
    // one that was active becomes active again when it closes.
    ::MessageBoxW(nullptr, wideText(text).c_str(), wideText(texts::applicationTitle).c_str(),
                  MB_OK | MB_TASKMODAL);
}
