#pragma once

#include "platform/folder.h"

#include <string>
#include <string_view>
#include <vector>

// What separates a folder from a name in a path: "/", or "\\" on Windows.
extern const char folderSeparator;

// Joins a folder and a name with one separator (none added after a trailing one, or a
// trailing "/").
std::string joinPath(std::string folder, std::string_view name);

// The folder the program was started in, as the system writes it.
// Throws EInOutError when it cannot be told (it has been removed).
std::string workingFolder();

// Enters a folder: opens it as openFolder does (every link on the way followed only when
// its owner owns what it leads to), checks that it can be entered, and holds it under its
// full path as the system writes it, "." and ".." resolved: on Linux "/" for the root, no
// trailing slash elsewhere, links resolved; on Windows the drive letter in upper case, a
// colon and the names as their folders hold them, "C:\" for a root and no trailing
// backslash elsewhere, a link kept on the path as Windows keeps it. The process's own
// working folder stays as it is. Throws EInOutError; on Windows with the code that changing
// into the folder gives (2 a missing folder, 3 a missing folder above it or a drive that is
// not there, 267 a file, 21 a drive that is not ready).
OpenFolder enterFolder(const std::string& folder);

// One level of the chain from the root down to a folder.
struct FolderLevel {
    std::string path; // full path of the level
    std::string name; // its line in the folder list: the root itself ("/", "C:\"), else the
                      // folder's name
};

// The levels from the root down to folder (a full path as enterFolder gives it).
std::vector<FolderLevel> folderChain(const std::string& folder);
