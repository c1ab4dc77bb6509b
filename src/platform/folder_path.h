#pragma once

#include <string>
#include <vector>

// The folder the program was started in, as the system writes it.
// Throws EInOutError when it cannot be told (it has been removed).
std::string workingFolder();

// Enters a folder: checks that it can be entered and gives its full path as the system
// writes it ("/" for the root, no trailing slash elsewhere, links resolved). The process's
// own working folder stays as it is. Throws EInOutError.
std::string enterFolder(const std::string& folder);

// One level of the chain from the root down to a folder.
struct FolderLevel {
    std::string path; // full path of the level
    std::string name; // its line in the folder list: the root itself, else the folder's name
};

// The levels from the root down to folder (a full path as enterFolder gives it).
std::vector<FolderLevel> folderChain(const std::string& folder);
