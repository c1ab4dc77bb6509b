/*
 * Reads status, times and attributes from open handles, and moves bytes in and out of open files
 * in pieces of at most 8 MiB. statusOf gathers three handle queries into one FileStatus, whose
 * times come from fileTime. The link, folder and plain-file tests read only that status.
 * overwriteWhole and readFromStart seek to the start themselves, so the handle's position
 * beforehand does not matter. writeAll writes from wherever the position already is.
 */
#include "platform/win32/file_io.h"

#include "base/errors.h"
#include "base/nul_bytes.h"
#include "platform/win32/long_path.h"
#include "platform/win32/win32_error.h"

#include <algorithm>
#include <system_error>

namespace {

// Windows counts time in 100-nanosecond steps since 1601; only equality matters here.
FileTime fileTime(std::int64_t ticks) {
    // Splits ticks into whole seconds and nanoseconds: 15'000'000 ticks give 1 second and
    // 5'000'000 * 100 = 500'000'000 ns. The 1601 origin is kept, since values are only compared
    // with one another.
    return {ticks / 10'000'000, ticks % 10'000'000 * 100};
}

std::int64_t ticksOf(const FILETIME& time) {
    // Joins the two 32-bit halves into one 64-bit count, with the high half shifted up 32 bits.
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
    // Any reparse point fails this test, not only the links that isLinkTag names.
    return !isFolder(status) && (status.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

DWORD attributesOf(const std::string& path) {
    try {
        return GetFileAttributesW(longPathForm(path).c_str());
    } catch (const std::system_error& error) {
        // longPathForm throws for a path that has no long form; its code is stored as the last
        // error, so every failure reaches the caller the same way, through GetLastError.
        SetLastError(static_cast<DWORD>(error.code().value()));
        return INVALID_FILE_ATTRIBUTES;
    }
}

std::optional<FileStatus> statusOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // All three queries must succeed; the first to fail stops the rest and leaves its code in
    // GetLastError.
    if (!GetFileInformationByHandle(file, &information) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
        return std::nullopt;
    FileStatus status;
    status.identity.volume = information.dwVolumeSerialNumber;
    status.identity.file =
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    status.identity.size = static_cast<std::int64_t>(
        (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow);
    status.identity.modified = fileTimeOf(information.ftLastWriteTime);
    // ChangeTime is already a tick count, so it skips the FILETIME join.
    status.identity.changed = fileTime(basic.ChangeTime.QuadPart);
    status.links = information.nNumberOfLinks;
    status.attributes = information.dwFileAttributes;
    // reparseTag stays 0 unless the tag query reports a reparse point.
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        status.reparseTag = tag.ReparseTag;
    return status;
}

namespace {

// WriteFile and ReadFile take their lengths as a DWORD; pieces keep each call short, and a
// read's small enough that a NUL byte (a sparse file of gigabytes, a binary) is met before
// much is read.
constexpr std::size_t pieceSize = std::size_t{8} << 20;

} // namespace

SystemResult writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // A piece is at most 8 MiB, so the cast to DWORD cannot cut it: 20 MiB goes as 8, 8 and 4.
        const auto piece = static_cast<DWORD>(std::min(bytes.size(), pieceSize));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            return lastSystemError();
        // WriteFile may write less than asked; only the written part is dropped, and the loop
        // sends the rest.
        bytes.remove_prefix(written);
    }
    return {};
}

SystemResult overwriteWhole(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return lastSystemError();
    if (const SystemResult failure = writeAll(file, bytes))
        return failure;
    // SetEndOfFile comes after the write, so old bytes past the new end are cut off: 10 old bytes
    // and 4 new leave a 4-byte file.
    return SetEndOfFile(file) && FlushFileBuffers(file) ? SystemResult() : lastSystemError();
}

std::string readFromStart(HANDLE file, std::size_t expectedSize, const std::string& path,
                          NulBytes nul) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        throw EReadError(path, win32CauseText(GetLastError()));
    // The buffer is sized up front, and each read fills it in place.
    std::string bytes(expectedSize, '\0');
    std::size_t got = 0;
    while (got < expectedSize) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(expectedSize - got, pieceSize));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + got, want, &read, nullptr))
            throw EReadError(path, win32CauseText(GetLastError()));
        // A read of 0 bytes is the file's end, reached before expectedSize when the file is
        // shorter than expected.
        if (read == 0)
            break;
        // Each piece is checked before it counts, so the scan stops at the first piece holding a
        // NUL.
        if (nul == NulBytes::Refused)
            refuseNulBytes({bytes.data() + got, read}, path);
        got += read;
    }
    // Trims the unused tail when the file ended early.
    bytes.resize(got);
    return bytes;
}

bool deleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

std::wstring finalPath(HANDLE object) {
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = 0;
    // A buffer that is too small makes the call return the size it needs, counting the terminating
    // NUL, so the loop grows the buffer and tries again. Success returns the length without the
    // NUL, which is below the size. Failure returns 0, leaving the name empty.
    while ((length = GetFinalPathNameByHandleW(object, name.data(), static_cast<DWORD>(name.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) >=
           name.size())
        name.resize(length);
    name.resize(length);
    return name;
}
