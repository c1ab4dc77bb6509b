#include "base/causes.h"
#include "base/errors.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"
#include "platform/win32/folder.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/win32_error.h"

namespace {

std::string lastCause() {
    return win32CauseText(GetLastError());
}

bool isGone(DWORD failure) {
    return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
}

// Read sharing only: other programs may read the page while the run holds it, not write it.
UniqueHandle openForReading(const std::wstring& name, DWORD flags) {
    return UniqueHandle(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr));
}

[[noreturn]] void refuseOpen(const std::string& path, DWORD failure) {
    if (failure == ERROR_SHARING_VIOLATION)
        throw EFOpenError(path, cause::beingWritten);
    throw EFOpenError(path, win32CauseText(failure));
}

FileStatus statusOrThrow(const std::string& path, HANDLE file) {
    const std::optional<FileStatus> status = statusOf(file);
    if (!status)
        throw EFOpenError(path, lastCause());
    return *status;
}

// A link is followed only when its owner owns the file it leads to, so that nobody can turn
// a run against a file of the user's by a link of their own. The link and its target are
// held while the target is opened by the link's name, and what is opened must be the
// target that was checked. Gives false when the link leads nowhere.
bool openLinkedFile(PageFile& page, const std::wstring& name, HANDLE link) {
    const UniqueHandle target = holdObject(name, 0);
    if (!target && isGone(GetLastError()))
        return false;
    if (!target)
        refuseOpen(page.path, GetLastError());
    const FileStatus targetStatus = statusOrThrow(page.path, target.get());
    if (!haveOneOwner(link, target.get()))
        throw EFCreateError(page.path, isFolder(targetStatus) ? cause::foreignFolderLink
                                                              : cause::foreignFileLink);
    page.handle = openForReading(name, 0);
    if (!page.handle)
        refuseOpen(page.path, GetLastError());
    page.status = statusOrThrow(page.path, page.handle.get());
    if (!page.identity().isSameFile(targetStatus.identity))
        throw EFOpenError(page.path, cause::changedMeanwhile);
    page.file = finalPath(page.handle.get());
    if (page.file.empty())
        throw EFOpenError(page.path, lastCause());
    page.folder = page.file.substr(0, page.file.rfind(L'\\') + 1);
    return true;
}

} // namespace

// Opens the page's file from its folder, the name itself first, so that a link is seen for
// what it is; gives false when its name is not there.
bool findPage(PageFile& page, const PageLocation& where) {
    const Folder& folder = *where.folder;
    const std::wstring name = folder.longForm + toUtf16(where.name);
    UniqueHandle opened = openForReading(name, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!opened && isGone(GetLastError()))
        return false;
    if (!opened)
        refuseOpen(page.path, GetLastError());
    FileStatus status = statusOrThrow(page.path, opened.get());
    if (isLink(status))
        return openLinkedFile(page, name, opened.get());
    if ((status.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Another kind of reparse point (a cloud placeholder, a deduplicated file) gives its
        // content only when opened through the system's handling of it.
        const FileIdentity seen = status.identity;
        opened = openForReading(name, 0);
        if (!opened)
            refuseOpen(page.path, GetLastError());
        status = statusOrThrow(page.path, opened.get());
        if (!status.identity.isSameFile(seen))
            throw EFOpenError(page.path, cause::changedMeanwhile);
    }
    page.handle = std::move(opened);
    page.status = status;
    page.file = name;
    page.folder = folder.longForm;
    return true;
}

// The page is open with read sharing only: no other program writes it while the run holds it.
void holdAgainstWriters(const PageFile&) {}

std::string readFromStart(const PageFile& page, NulBytes nul) {
    return readFromStart(page.handle.get(), static_cast<std::size_t>(page.identity().size),
                         page.path, nul);
}

SystemResult takeStatusAfresh(PageFile& page) {
    const std::optional<FileStatus> status = statusOf(page.handle.get());
    if (!status)
        return lastSystemError();
    page.status = *status;
    return {};
}

// Windows checks times alone: NTFS keeps 100 ns; a page on FAT (two-second modification
// times) is not read again.
void takeFingerprint(PageFile&, std::string_view) {}
