#pragma once

#include <cstddef>
#include <string_view>

// folderChain (folder_chain.cpp) is the same on both systems below a path's root; the root
// is each system's own (linux/folder_path.cpp, win32/folder_path.cpp).

// The length of the root that starts a full path as enterFolder gives it: "/", or on Windows
// "C:\" or "\\server\share\". The root is the chain's first level.
std::size_t folderRootLength(std::string_view folder);
