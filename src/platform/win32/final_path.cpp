/*
 * Grows the buffer to the size the system reports until the resolved path fits; a failed call
 * returns 0, leaving the name empty.
 */
#include "platform/win32/final_path.h"

std::wstring finalPath(HANDLE object) {
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetFinalPathNameByHandleW(object, name.data(), static_cast<DWORD>(name.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) >=
           name.size())
        name.resize(length);
    name.resize(length);
    return name;
}
