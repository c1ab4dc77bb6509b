#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A test's own look at files, past the platform layer.
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// The names in a folder, hidden ones included, sorted; none when it is not there.
std::vector<std::string> namesIn(const std::filesystem::path& folder);
