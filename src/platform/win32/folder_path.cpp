#include "platform/folder_path.h"

#include "base/ascii_case.h"
#include "base/errors.h"
#include "platform/shared/folder_chain.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"
#include "platform/win32/folder.h"
#include "platform/win32/long_path.h"
#include "platform/win32/medium_prompts.h"
#include "platform/win32/win32_error.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace {

// The windows report the system's own code of a folder that cannot be entered.
EInOutError enteringError(unsigned long code, const std::string& folder) {
    return EInOutError::withCode(static_cast<int>(code), folder, win32CauseText(code));
}

std::wstring longFormOf(const std::string& folder) {
    try {
        return longPathForm(folder);
    } catch (const std::system_error& error) {
        throw enteringError(static_cast<unsigned long>(error.code().value()), folder);
    }
}

// The folder's long form, once it is known to open as changing into it would (the right
// to pass through it): a folder that cannot be entered fails with the code that changing
// into it gives, 2 for a missing folder, 3 for a missing folder above it, 267 for a file,
// 21 for a drive that is not ready.
std::wstring enterableFolder(const std::string& folder) {
    const NoMediumPrompts quiet;
    std::wstring longForm = longFormOf(folder);
    const UniqueHandle entered(CreateFileW(
        longForm.c_str(), FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<FileStatus> status =
        entered ? statusOf(entered.get()) : std::optional<FileStatus>();
    if (!status)
        throw enteringError(GetLastError(), folder);
    if (!isFolder(*status))
        throw enteringError(ERROR_DIRECTORY, folder);
    return longForm;
}

// A name as the folder (a long form ending in "\") holds it: in its own case, and a short
// name's long one. A folder that may be passed through but not listed keeps the name given.
std::string storedName(const std::wstring& folder, const std::wstring& name) {
    const std::string given = toUtf8(name);
    const std::vector<std::string> found = namesMatching(folder, given);
    return found.size() == 1 ? found.front() : given;
}

// The folder's full path as the system writes it: the drive letter in upper case, each name
// as its folder holds it, whatever case the caller gave. Junctions and links stay on the
// path, as Windows keeps them in the working folder.
std::string writtenPath(const std::wstring& longForm) {
    const std::size_t root = rootLength(longForm);
    std::string path = toUtf8(withoutLongPrefix(longForm.substr(0, root)));
    if (path.size() > 1 && path[1] == ':')
        path[0] = upperAsciiByte(path[0]);
    for (std::size_t start = root; start < longForm.size();) {
        const std::size_t end = std::min(longForm.find(L'\\', start), longForm.size());
        if (end > start)
            path = joinPath(std::move(path), storedName(longForm.substr(0, start),
                                                        longForm.substr(start, end - start)));
        start = end + 1;
    }
    return path;
}

} // namespace

std::string workingFolder() {
    // The working folder may change between asking for its length and getting it.
    std::wstring folder(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0)
            throw enteringError(GetLastError(), ".");
        const bool fits = length < folder.size();
        folder.resize(length);
        if (fits)
            return toUtf8(folder);
    }
}

OpenFolder enterFolder(const std::string& folder) {
    const std::wstring longForm = enterableFolder(folder);
    return openFolderAt(writtenPath(longForm), longForm);
}

std::size_t folderRootLength(std::string_view folder) {
    // rootLength counts UTF-16 units, and a server or share may be named beyond ASCII.
    const std::wstring wide = toUtf16(folder);
    return toUtf8(std::wstring_view(wide).substr(0, rootLength(wide))).size();
}
