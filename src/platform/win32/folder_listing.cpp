/*
 * Answers whether a path is a folder from its attributes and lists a folder's files or subfolders,
 * sorted without regard to case. isFolder counts links to folders; isRealFolder refuses any
 * reparse point. A read failure becomes an EInOutError carrying the Win32 code and its text.
 */
#include "platform/folder_listing.h"

#include "base/errors.h"
#include "platform/file_mask.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/file_status.h"
#include "platform/win32/folder_entries.h"

#include <system_error>
#include <windows.h>

namespace {

FolderEntries entriesOf(const std::string& folder) {
    try {
        return readFolderEntries(folder);
    } catch (const std::system_error& error) {
        // The code is a Win32 code, as lastWin32Error builds these errors.
        const int code = error.code().value();
        throw EInOutError::withCode(code, folder, win32CauseText(static_cast<DWORD>(code)));
    }
}

} // namespace

bool isFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isRealFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

const char folderSeparator = '\\';

std::vector<std::string> listMatchingFiles(const std::string& folder, std::string_view mask) {
    const Mask pieces(mask);
    std::vector<std::string> names;
    for (const std::string& name : entriesOf(folder).files)
        names.insert(names.end(), pieces.matchCount(name), name);
    sortCaseInsensitive(names);
    return names;
}

std::vector<std::string> listSubfolders(const std::string& folder) {
    std::vector<std::string> names = entriesOf(folder).subfolders;
    sortCaseInsensitive(names);
    return names;
}
