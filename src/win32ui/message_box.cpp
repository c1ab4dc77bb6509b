/*
 * Shows a notice without an icon, task-modal, through the shared box helper.
 */
#include "win32ui/message_box.h"

#include "win32ui/task_modal_box.h"

void messageBox(std::string_view text) {
    showTaskModalBox(text, MB_OK);
}
