/*
 * Opens the program's state folder, "brisklet" under LOCALAPPDATA, creating it first in Created
 * mode, and hands it out held only when it is a real folder owned by the running user. Every
 * failure gives nullptr, not an error.
 */
#include "platform/win32/state_folder.h"

#include "platform/folder_path.h"
#include "platform/win32/file_owner.h"
#include "platform/win32/folder_handle.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/utf16.h"

#include <system_error>

namespace {

// Only an absolute base: a relative one would name a folder under wherever the run starts.
std::wstring base() {
    // Given no buffer, this returns the size needed including the terminating null; 0 means the
    // variable is unset.
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    std::wstring value(size, L'\0');
    // The second call returns the length without the null, so anything but size - 1 means the
    // value changed between the calls.
    if (size == 0 || GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size) != size - 1)
        return {};
    value.resize(size - 1);
    const bool onDrive =
        value.size() >= 3 && value[1] == L':' && (value[2] == L'\\' || value[2] == L'/');
    const bool onShare = value.starts_with(L"\\\\");
    return onDrive || onShare ? value : std::wstring();
}

// A reparse point is refused, so a link or junction put in the folder's place is never used.
bool isUsable(HANDLE folder) {
    const std::optional<FileStatus> status = statusOf(folder);
    return status && isFolder(*status) &&
           (status->attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && isOwnedBySelf(folder);
}

} // namespace

OpenFolder openStateFolder(StateFolder mode) {
    const std::wstring given = base();
    if (given.empty())
        return nullptr;
    try {
        const std::string path = joinPath(toUtf8(given), "brisklet");
        const std::wstring longForm = longPathForm(path);
        // An existing folder is accepted here; its owner is checked once it is held.
        if (mode == StateFolder::Created && !CreateDirectoryW(longForm.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
        UniqueHandle held = holdObject(longForm, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!held || !isUsable(held.get()))
            return nullptr;
        return heldFolder(path, longForm, std::move(held));
    } catch (const std::system_error&) {
        return nullptr; // a name that UTF-8 cannot hold
    }
}
