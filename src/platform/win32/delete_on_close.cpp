/*
 * Sets the delete disposition on the handle, so the file goes when every handle to it closes.
 */
#include "platform/win32/delete_on_close.h"

bool deleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}
