/*
 * Wraps MessageBoxW with no owner, the program's title and MB_TASKMODAL, converting both texts
 * from UTF-8.
 */
#include "win32ui/task_modal_box.h"

#include "win32ui/wide_text.h"
#include "window_logic/window_texts.h"

void showTaskModalBox(std::string_view text, UINT style) {
    const HWND active = ::GetActiveWindow();
    ::MessageBoxW(nullptr, wideText(text).c_str(), wideText(texts::applicationTitle).c_str(),
                  style | MB_TASKMODAL);
    // The earlier window may have been closed or hidden while the box was open.
    if (active && ::IsWindow(active) && ::IsWindowVisible(active))
        ::SetActiveWindow(active);
}
