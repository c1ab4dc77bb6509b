#include "platform/shared/save_steps.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/win32/file_io.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/replacement.h"
#include "platform/win32/win32_error.h"

namespace {

// The status of the file that the name leads to now, a link not followed.
std::optional<FileStatus> statusByName(const std::wstring& name) {
    const UniqueHandle named(
        CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return named ? statusOf(named.get()) : std::nullopt;
}

} // namespace

// The read-only attribute stands for "no write", as it does for every Windows program.
SystemResult checkWritable(const PageFile& page) {
    if ((page.status.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return PlatformOutcome::readOnly;
    return {};
}

SystemResult refuseForeignHardLink(const PageFile& page) {
    if (page.status.links <= 1)
        return {};
    const UniqueHandle folder = holdObject(page.folder, 0);
    if (!folder)
        return lastSystemError();
    if (!haveOneOwner(folder.get(), page.handle.get()) && !isOwnedBySelf(folder.get()))
        return PlatformOutcome::foreignHardLink;
    return {};
}

// Windows' share modes are its locks, and the page's read handle already lets others read
// it only: nobody else can write it until the save lets it go.
SystemResult holdExclusively(PageFile&) {
    return {};
}

// Several hard links share the page's content, and a new file would cut them apart.
bool mayBeReplaced(const PageFile& page) {
    return page.status.links == 1;
}

// Each temporary file is flushed as it is written: Windows has no flush of a whole file
// system for a plain user. The page's attributes and ACL go over with the replacement.
SystemResult writeReplacement(Replacement& replacement, std::string_view bytes) {
    const PageFile& page = replacement.page;
    TemporaryFile& temporary = replacement.temporary;
    if (const SystemResult failure = createTemporaryFile(page.folder, temporary))
        return failure.value() == static_cast<int>(ERROR_ACCESS_DENIED)
                   ? PlatformOutcome::writeInPlace
                   : failure;
    SystemResult failure = writeAll(temporary.handle.get(), bytes);
    if (!failure && !FlushFileBuffers(temporary.handle.get()))
        failure = lastSystemError();
    if (failure) {
        abandonReplacement(replacement);
        return failure;
    }
    return {};
}

bool isUnchangedSinceRead(const PageFile& page) {
    const std::optional<FileStatus> now = statusOf(page.handle.get());
    const std::optional<FileStatus> named = statusByName(page.file);
    return now && named && page.identity().isUnchanged(now->identity) &&
           page.identity().isSameFile(named->identity);
}

// The read handle is let go first: its read sharing would refuse the writer, which then is
// the page's handle, sharing reading only: no other program writes the page until the
// pass is done with it. A writer that finds the page changed, by another program in
// between, writes nothing.
SystemResult openForWriting(PageFile& page, PageWriter& writer) {
    page.handle.reset();
    page.handle =
        UniqueHandle(CreateFileW(page.file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!page.handle && GetLastError() == ERROR_SHARING_VIOLATION)
        return PlatformOutcome::heldOpen;
    if (!page.handle)
        return lastSystemError();
    const std::optional<FileStatus> status = statusOf(page.handle.get());
    if (!status || !page.identity().isUnchanged(status->identity))
        return PlatformOutcome::changedMeanwhile;
    writer.handle = page.handle.get();
    return {};
}

// The clusters for a page that grows are taken before it is touched. A file system that
// cannot reserve them is written all the same; a write that then fails is undone.
SystemResult reserveRoom(PageWriter& writer, std::size_t newSize, std::size_t oldSize) {
    if (newSize <= oldSize)
        return {};
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(newSize);
    if (SetFileInformationByHandle(writer.handle, FileAllocationInfo, &allocation,
                                   sizeof allocation))
        return {};
    const DWORD failure = GetLastError();
    if (failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL)
        return systemError(static_cast<int>(failure));
    return {};
}

SystemResult overwrite(PageWriter& writer, std::string_view bytes) {
    return overwriteWhole(writer.handle, bytes);
}

// The writer, which shares reading only, goes on as the page's handle: no other program can
// take the page between the write and the pass that goes on with it.
SystemResult afterWriteInPlace(PageFile& page, PageWriter) {
    return takeStatusAfresh(page);
}

// Each temporary file is flushed as it is written. Windows lets a plain user flush no
// folder: a rename by MoveFileExW waits for the disk (MOVEFILE_WRITE_THROUGH), and one by
// ReplaceFileW is on it once NTFS writes its log.
GroupFlush flushTogether(const std::vector<Replacement>&,
                         const std::vector<const Replacement*>& renamed) {
    return {Flush::Done, std::vector<SystemResult>(renamed.size())};
}

void abandonReplacement(Replacement& replacement) {
    TemporaryFile& temporary = replacement.temporary;
    if (temporary.name.empty())
        return;
    temporary.handle.reset();
    DeleteFileW(temporary.name.c_str());
    temporary.name.clear();
}

// Each temporary file is flushed as it is written (writeReplacement).
SystemResult flushTemporaryFile(Replacement& replacement) {
    return FlushFileBuffers(replacement.temporary.handle.get()) ? SystemResult()
                                                                : lastSystemError();
}

SystemResult putInPlace(Replacement& replacement) {
    const SystemResult failure = putInPlace(replacement.temporary, replacement.page);
    if (!failure)
        replacement.temporary.name.clear();
    return failure;
}

void letGo(PageFile& page) {
    page.handle.reset();
}
