#include "platform/win32/folder.h"

#include "base/errors.h"
#include "platform/folder.h"
#include "platform/folder_path.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/win32_error.h"

#include <cwchar>
#include <memory>
#include <optional>
#include <system_error>
#include <windows.h>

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

FolderEntries entriesOf(const Folder& folder, Hidden hidden) {
    try {
        return readFolderEntries(folder.longForm, hidden);
    } catch (const std::system_error& error) {
        throw folderError(static_cast<unsigned long>(error.code().value()), folder.path);
    }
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
            {openFolderAt(folderPart(path), longPath.substr(0, cut + 1)),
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

OpenFolder openFolderAt(const std::string& path, const std::wstring& longForm) {
    try {
        Reached reached = walkPath(longForm);
        if (!isFolder(reached.status))
            throw folderError(ERROR_DIRECTORY, path);
        return heldAtEnd(path, longForm, std::move(reached));
    } catch (const WalkError& error) {
        if (error.isRefusal())
            throw EInOutError::withCode(ERROR_PATH_NOT_FOUND, path, error.cause());
        throw folderError(static_cast<unsigned long>(error.failure().value()), path);
    }
}

OpenFolder openFolder(const std::string& path) {
    return openFolderAt(path, longFolderName(path));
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

std::vector<std::string> listFiles(const Folder& folder, const CopiesOf& copiesOf, Hidden hidden) {
    std::vector<std::string> names;
    for (const std::string& name : entriesOf(folder, hidden).files)
        names.insert(names.end(), copiesOf(name), name);
    sortCaseInsensitive(names);
    return names;
}

std::vector<std::string> listSubfolders(const Folder& folder, Hidden hidden) {
    std::vector<std::string> names = entriesOf(folder, hidden).subfolders;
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
        throwUnreachablePage(path, error);
    } catch (const EInOutError& error) {
        throw EFOpenError(path, error.cause());
    }
}

namespace {

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using Search = std::unique_ptr<void, FindCloser>;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Win32 marks a failed open with INVALID_HANDLE_VALUE, which a unique_ptr would close.
HANDLE orNull(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool isDotOrDotDot(const WIN32_FIND_DATAW& entry) {
    return std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0;
}

bool isHidden(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 || entry.cFileName[0] == L'.';
}

// Other reparse points keep the attributes the listing gives.
bool isLink(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           isLinkTag(entry.dwReserved0);
}

// The attributes of what a link leads to, none when it leads nowhere. Opening it for its
// attributes alone reads no data and takes no lock from other programs.
std::optional<DWORD> targetAttributes(const std::wstring& link) {
    const Handle target(orNull(CreateFileW(
        link.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !GetFileInformationByHandle(target.get(), &information))
        return std::nullopt;
    return information.dwFileAttributes;
}

std::optional<std::string> utf8Name(const wchar_t* name) {
    try {
        return toUtf8(name);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::wstring withSeparator(std::wstring folder) {
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    return folder;
}

class FolderReader {
  public:
    FolderReader(const std::wstring& folder, Hidden hidden)
        : folder_(withSeparator(folder)), hidden_(hidden) {}

    FolderEntries read() {
        WIN32_FIND_DATAW entry{};
        const Search search(
            orNull(FindFirstFileExW((folder_ + L'*').c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH)));
        if (!search) {
            // A drive's root has no "." and "..": when it is empty, nothing matches "*".
            if (GetLastError() == ERROR_FILE_NOT_FOUND)
                return {};
            throw lastWin32Error("FindFirstFileExW");
        }
        do
            take(entry);
        while (FindNextFileW(search.get(), &entry));
        if (GetLastError() != ERROR_NO_MORE_FILES)
            throw lastWin32Error("FindNextFileW");
        return std::move(entries_);
    }

  private:
    void take(const WIN32_FIND_DATAW& entry) {
        if (isDotOrDotDot(entry) || (hidden_ == Hidden::LeftOut && isHidden(entry)))
            return;
        const std::optional<DWORD> attributes = attributesOf(entry);
        std::optional<std::string> name = utf8Name(entry.cFileName);
        if (!attributes || !name)
            return;
        auto& names =
            (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? entries_.subfolders : entries_.files;
        names.push_back(std::move(*name));
    }

    std::optional<DWORD> attributesOf(const WIN32_FIND_DATAW& entry) const {
        if (isLink(entry))
            return targetAttributes(folder_ + entry.cFileName);
        return entry.dwFileAttributes;
    }

    const std::wstring folder_;
    const Hidden hidden_;
    FolderEntries entries_;
};

} // namespace

FolderEntries readFolderEntries(const std::wstring& folder, Hidden hidden) {
    return FolderReader(folder, hidden).read();
}

std::vector<std::string> namesMatching(const std::wstring& folder, std::string_view pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const Search search(
        orNull(FindFirstFileExW((folder + toUtf16(pattern)).c_str(), FindExInfoBasic, &entry,
                                FindExSearchNameMatch, nullptr, 0)));
    if (!search)
        return names;
    do
        if (std::optional<std::string> name = utf8Name(entry.cFileName))
            names.push_back(std::move(*name));
    while (FindNextFileW(search.get(), &entry));
    return names;
}
