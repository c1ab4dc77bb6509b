#include "platform/folder.h"

#include "base/errors.h"
#include "platform/file_mask.h"
#include "platform/folder_path.h"
#include "platform/shared/unreachable_page.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/final_path.h"
#include "platform/win32/folder_entries.h"
#include "platform/win32/folder_handle.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/utf16.h"

#include <system_error>

namespace {

// The codes of a folder that is not there, or not a folder, read as Linux's ENOENT and
// ENOTDIR do: an invalid name.
int folderErrorCode(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
        return ERROR_PATH_NOT_FOUND;
    default:
        return static_cast<int>(code);
    }
}

EInOutError folderError(unsigned long code, const std::string& path) {
    return EInOutError::withCode(folderErrorCode(code), path, win32CauseText(code));
}

std::wstring longFolderName(const std::string& path) {
    try {
        return longPathForm(path);
    } catch (const std::system_error& error) {
        throw folderError(static_cast<unsigned long>(error.code().value()), path);
    }
}

FolderEntries entriesOf(const Folder& folder) {
    try {
        return readFolderEntries(folder.longForm);
    } catch (const std::system_error& error) {
        throw folderError(static_cast<unsigned long>(error.code().value()), folder.path);
    }
}

// The names of the folder's files, each as many times as copiesOf(name) says.
template <class Copies>
std::vector<std::string> listFiles(const Folder& folder, Copies&& copiesOf) {
    std::vector<std::string> names;
    for (const std::string& name : entriesOf(folder).files)
        names.insert(names.end(), copiesOf(name), name);
    sortCaseInsensitive(names);
    return names;
}

// The folder at the end of a walk, named by where it really lies: the links on the way
// were checked, and must not be read again. (Wine cannot tell where a folder past MAX_PATH
// lies: a path without links is taken as it is.)
OpenFolder heldAtEnd(std::string path, const std::wstring& longPath, Reached reached) {
    std::wstring where = reached.throughLink ? finalPath(reached.object.get()) : longPath;
    if (where.empty())
        throw folderError(GetLastError(), path);
    return heldFolder(std::move(path), std::move(where), std::move(reached.object));
}

OpenFolder openLongFolder(const std::string& path, const std::wstring& longForm) {
    try {
        Reached reached = walkPath(longForm);
        if (!isFolder(reached.status))
            throw folderError(ERROR_DIRECTORY, path);
        return heldAtEnd(path, longForm, std::move(reached));
    } catch (const WalkError& error) {
        if (error.refusal() != nullptr)
            throw EInOutError::withCode(ERROR_PATH_NOT_FOUND, path, error.refusal());
        throw folderError(error.error(), path);
    }
}

// A link, a junction, or any other reparse point is no folder of its own to go down into.
// Wine follows a link of its file system even when asked not to, and tells it for one only
// by its name.
bool isReparsePoint(const FileStatus& held, const std::wstring& name) {
    const DWORD named = GetFileAttributesW(name.c_str());
    return (held.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
           (named != INVALID_FILE_ATTRIBUTES && (named & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
}

// The folder part of a path as the caller gave it, for messages.
std::string folderPart(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? "." : path.substr(0, cut + 1);
}

RunTarget pageTarget(const std::string& path, const std::wstring& longPath) {
    const std::size_t cut = longPath.rfind(L'\\');
    // The page is opened again from the folder that holds it, the rule kept.
    return {nullptr,
            {openLongFolder(folderPart(path), longPath.substr(0, cut + 1)),
             toUtf8(longPath.substr(cut + 1)), path}};
}

} // namespace

const char folderSeparator = '\\';

OpenFolder heldFolder(std::string path, std::wstring longForm, UniqueHandle handle) {
    auto folder = std::make_shared<Folder>();
    folder->path = std::move(path);
    folder->longForm = std::move(longForm);
    if (!folder->longForm.ends_with(L'\\'))
        folder->longForm += L'\\';
    folder->handle = std::move(handle);
    return folder;
}

OpenFolder openFolder(const std::string& path) {
    return openLongFolder(path, longFolderName(path));
}

std::string folderPath(const Folder& folder) {
    return folder.path;
}

OpenFolder openSubfolder(const OpenFolder& folder, const std::string& name) {
    const std::string path = joinPath(folder->path, name);
    std::wstring longForm = folder->longForm + toUtf16(name);
    UniqueHandle handle = holdObject(longForm, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!handle) {
        const DWORD failure = GetLastError();
        if (folderErrorCode(failure) == ERROR_PATH_NOT_FOUND)
            return nullptr;
        throw folderError(failure, path);
    }
    const std::optional<FileStatus> status = statusOf(handle.get());
    if (!status)
        throw folderError(GetLastError(), path);
    if (!isFolder(*status) || isReparsePoint(*status, longForm))
        return nullptr;
    return heldFolder(path, std::move(longForm), std::move(handle));
}

std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask) {
    const Mask pieces(mask);
    return listFiles(folder, [&](std::string_view name) { return pieces.matchCount(name); });
}

std::vector<std::string> listMatchingFilesOnce(const Folder& folder, const Mask& mask) {
    return listFiles(folder, [&](std::string_view name) { return mask.matches(name) ? 1u : 0u; });
}

std::vector<std::string> listSubfolders(const Folder& folder) {
    std::vector<std::string> names = entriesOf(folder).subfolders;
    sortCaseInsensitive(names);
    return names;
}

RunTarget openRunTarget(const std::string& path) {
    try {
        const std::wstring longPath = longPathForm(path);
        Reached reached = walkPath(longPath);
        if (isFolder(reached.status))
            return {heldAtEnd(path, longPath, std::move(reached)), {}};
        return pageTarget(path, longPath);
    } catch (const std::system_error& error) {
        throw EFOpenError(path, win32CauseText(static_cast<unsigned long>(error.code().value())));
    } catch (const WalkError& error) {
        throwUnreachablePage(path, error.refusal(), error.cause());
    } catch (const EInOutError& error) {
        throw EFOpenError(path, error.cause());
    }
}
