/*
 * Reads a file's times, attributes and identity, either from a path or from an open handle.
 * statusOf gathers three handle queries into one FileStatus, and the link, folder and plain-file
 * tests read only that status.
 */
#include "platform/win32/file_status.h"

#include "platform/win32/long_path.h"

#include <system_error>

namespace {

// Windows counts time in 100-nanosecond steps since 1601; only equality matters here.
FileTime fileTime(std::int64_t ticks) {
    // Whole seconds and leftover nanoseconds: 25'000'000 ticks give 2 seconds and 5'000'000 * 100
    // = 500'000'000 ns.
    return {ticks / 10'000'000, ticks % 10'000'000 * 100};
}

std::int64_t ticksOf(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) |
                                     time.dwLowDateTime);
}

} // namespace

FileTime fileTimeOf(const FILETIME& time) {
    return fileTime(ticksOf(time));
}

bool isLinkTag(DWORD reparseTag) {
    return reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

bool isLink(const FileStatus& status) {
    return (status.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && isLinkTag(status.reparseTag);
}

bool isFolder(const FileStatus& status) {
    return (status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isPlainFile(const FileStatus& status) {
    // Any reparse point fails here, not only the links that isLinkTag names.
    return !isFolder(status) && (status.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

DWORD attributesOf(const std::string& path) {
    try {
        return GetFileAttributesW(longPathForm(path).c_str());
    } catch (const std::system_error& error) {
        // A path with no long form throws from longPathForm; its code becomes the last error, so
        // callers see one kind of failure.
        SetLastError(static_cast<DWORD>(error.code().value()));
        return INVALID_FILE_ATTRIBUTES;
    }
}

std::optional<FileStatus> statusOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // If any one query fails, nothing is returned, and that query's code is left in GetLastError.
    if (!GetFileInformationByHandle(file, &information) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
        return std::nullopt;
    FileStatus status;
    status.identity.volume = information.dwVolumeSerialNumber;
    // The volume serial, the 64-bit file index, the size and both times together make up the
    // identity.
    status.identity.file =
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    status.identity.size = static_cast<std::int64_t>(
        (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow);
    status.identity.modified = fileTimeOf(information.ftLastWriteTime);
    status.identity.changed = fileTime(basic.ChangeTime.QuadPart);
    status.links = information.nNumberOfLinks;
    status.attributes = information.dwFileAttributes;
    // reparseTag stays 0 for anything that is not a reparse point.
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        status.reparseTag = tag.ReparseTag;
    return status;
}
