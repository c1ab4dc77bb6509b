#pragma once

#include <filesystem>

// A link that leads where it says; Windows makes them only for an administrator or in
// developer mode, and Wine's cannot be followed.
bool makeLink(const std::filesystem::path& link, const std::filesystem::path& target);

// Gives the file, folder or link itself (not what it leads to) to another owner than the
// running user: the Users group. Gives false when the system does not let the test (Wine
// keeps every file its maker's).
bool giveToAnotherOwner(const std::filesystem::path& path);
