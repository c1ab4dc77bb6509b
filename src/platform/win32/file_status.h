#pragma once

#include "platform/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <windows.h>

// What the program asks of an open file.
struct FileStatus {
    FileIdentity identity;
    std::uint32_t links = 1;
    std::uint32_t attributes = 0;
};

// The attributes of the file at path, links followed; INVALID_FILE_ATTRIBUTES when it
// cannot be looked up, with GetLastError saying why (a path that has no long form too).
DWORD attributesOf(const std::string& path);

// The open file's status; nothing when the system cannot tell it (GetLastError says why).
std::optional<FileStatus> statusOf(HANDLE file);
