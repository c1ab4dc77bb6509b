#pragma once

#include <string>

// The path with every link, "." and ".." resolved, as the system writes it; empty, with
// errno set, when it cannot be resolved.
std::string realPath(const std::string& path);
