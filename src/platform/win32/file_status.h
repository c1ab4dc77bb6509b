#pragma once

#include "platform/file_identity.h"

#include <cstdint>
#include <optional>
#include <windows.h>

// What the program asks of an open file.
struct FileStatus {
    FileIdentity identity;
    std::uint32_t links = 1;
    std::uint32_t attributes = 0;
};

// The open file's status; nothing when the system cannot tell it (GetLastError says why).
std::optional<FileStatus> statusOf(HANDLE file);
