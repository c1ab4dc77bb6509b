#pragma once

#include "platform/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <windows.h>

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
