/*
 * Lists one folder through FindFirstFileExW and FindNextFileW, sorting each entry into files or
 * subfolders by its directory attribute. For a symbolic link or junction, that attribute comes
 * from opening what the link leads to, so links that lead nowhere drop out. FolderReader keeps the
 * folder with a trailing separator and fills entries_ as take() runs on each found entry. read()
 * moves entries_ out, so it is called once per reader. namesMatching runs the same search on a
 * caller's pattern, keeping every name UTF-8 can hold.
 */
#include "platform/win32/folder_entries.h"

#include "platform/win32/file_status.h"
#include "platform/win32/last_error.h"
#include "platform/win32/utf16.h"

#include <memory>
#include <optional>
#include <windows.h>

namespace {

// A search handle is closed with FindClose, not CloseHandle.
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

bool isHidden(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 || entry.cFileName[0] == L'.';
}

// Other reparse points keep the attributes the listing gives.
bool isLink(const WIN32_FIND_DATAW& entry) {
    // dwReserved0 holds the reparse tag only when the reparse attribute is set, so that bit is
    // tested first.
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           isLinkTag(entry.dwReserved0);
}

// The attributes of what a link leads to, none when it leads nowhere. Opening it for its
// attributes alone reads no data and takes no lock from other programs.
std::optional<DWORD> targetAttributes(const std::wstring& link) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened. Without FILE_FLAG_OPEN_REPARSE_POINT the
    // open follows the link, so the attributes are the target's.
    const Handle target(orNull(CreateFileW(
        link.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !GetFileInformationByHandle(target.get(), &information))
        return std::nullopt;
    return information.dwFileAttributes;
}

// toUtf8 throws on a name it cannot convert, and this drops that one entry instead of failing the
// whole listing.
std::optional<std::string> utf8Name(const wchar_t* name) {
    try {
        return toUtf8(name);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// "C:\dir" becomes "C:\dir\", and "\\?\C:\" stays as it is, so both the "*" pattern and entry
// names can be appended directly.
std::wstring withSeparator(std::wstring folder) {
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    return folder;
}

class FolderReader {
  public:
    explicit FolderReader(const std::wstring& folder) : folder_(withSeparator(folder)) {}

    FolderEntries read() {
        WIN32_FIND_DATAW entry{};
        // FindExInfoBasic leaves out short names; FIND_FIRST_EX_LARGE_FETCH asks for larger
        // batches per call.
        const Search search(
            orNull(FindFirstFileExW((folder_ + L'*').c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH)));
        if (!search) {
            // A drive's root has no "." and "..": when it is empty, nothing matches "*".
            if (GetLastError() == ERROR_FILE_NOT_FOUND)
                return {};
            throw lastWin32Error("FindFirstFileExW");
        }
        // FindFirstFileExW has already filled entry with the first match, so it is taken before
        // asking for the next.
        do
            take(entry);
        while (FindNextFileW(search.get(), &entry));
        // FindNextFileW returns false both at the end and on failure; only ERROR_NO_MORE_FILES
        // means the listing is complete.
        if (GetLastError() != ERROR_NO_MORE_FILES)
            throw lastWin32Error("FindNextFileW");
        return std::move(entries_);
    }

  private:
    void take(const WIN32_FIND_DATAW& entry) {
        if (isHidden(entry))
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
    FolderEntries entries_;
};

} // namespace

FolderEntries readFolderEntries(const std::wstring& folder) {
    return FolderReader(folder).read();
}

// folder must already end in "\" because the pattern is appended directly. A failed first search
// gives an empty list, and a failing later step just ends it.
std::vector<std::string> namesMatching(const std::wstring& folder, const wchar_t* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const Search search(orNull(FindFirstFileExW((folder + pattern).c_str(), FindExInfoBasic, &entry,
                                                FindExSearchNameMatch, nullptr, 0)));
    if (!search)
        return names;
    do
        if (std::optional<std::string> name = utf8Name(entry.cFileName))
            names.push_back(std::move(*name));
    while (FindNextFileW(search.get(), &entry));
    return names;
}
