#pragma once

#include "base/nul_bytes.h"
#include "platform/file_identity.h"
#include "platform/shared/system_result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

// Files beneath the rest of win32/: the handle that closes itself, a file's status, whole
// writes and reads, removal on close, where an open file lies.

// An open Win32 handle that closes itself. A failed CreateFileW gives INVALID_HANDLE_VALUE,
// which is held as no handle.
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle)
        : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset();
        handle_ = std::exchange(other.handle_, nullptr);
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr)
            CloseHandle(std::exchange(handle_, nullptr));
    }

  private:
    HANDLE handle_ = nullptr;
};

// A time as the file system keeps it, from Windows' count.
FileTime fileTimeOf(const FILETIME& time);

// What the program asks of an open file.
struct FileStatus {
    FileIdentity identity;
    std::uint32_t links = 1;
    std::uint32_t attributes = 0;
    std::uint32_t reparseTag = 0; // what kind of reparse point it is, when it is one
};

// The reparse points that lead elsewhere: symbolic links and junctions. Others (cloud
// placeholders, deduplicated files) are files and folders of their own to their user.
bool isLinkTag(DWORD reparseTag);

// Whether the open file (opened with FILE_FLAG_OPEN_REPARSE_POINT) is a link itself.
bool isLink(const FileStatus& status);

bool isFolder(const FileStatus& status);

// A file that is neither a folder nor a reparse point of any kind: what the program's own
// hidden files always are.
bool isPlainFile(const FileStatus& status);

// The attributes of the file at path, links followed; INVALID_FILE_ATTRIBUTES when it
// cannot be looked up, with GetLastError saying why (a path that has no long form too).
DWORD attributesOf(const std::string& path);

// The open file's status; nothing when the system cannot tell it (GetLastError says why).
std::optional<FileStatus> statusOf(HANDLE file);

// Writes all the bytes at the file's position.
SystemResult writeAll(HANDLE file, std::string_view bytes);

// Makes bytes the whole content of the open file and flushes it to disk.
SystemResult overwriteWhole(HANDLE file, std::string_view bytes);

// Reads the open file from its start, up to expectedSize bytes (fewer when it ends before),
// in pieces. Throws EReadError (naming path) when a read fails, ENulByteError as soon as a
// piece holds a NUL byte when those are refused.
std::string readFromStart(HANDLE file, std::size_t expectedSize, const std::string& path,
                          NulBytes nul);

// Marks the open file (opened with DELETE access) to go when its last handle is closed:
// the file removed is the one held, whatever its name leads to meanwhile. Gives false,
// with GetLastError set, when the system refuses.
bool deleteOnClose(HANDLE file);

// Where the open file or folder lies, in the long form with every link resolved ("\\?\C:\...",
// "\\?\UNC\..."); empty, with GetLastError set, when the system cannot tell.
std::wstring finalPath(HANDLE object);
