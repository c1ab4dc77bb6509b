#pragma once

#include <filesystem>

// Gives the file, folder or link itself (not what it leads to) to another owner than the
// running user: the Users group. Gives false when the system does not let the test (Wine
// keeps every file its maker's).
bool giveToAnotherOwner(const std::filesystem::path& path);
