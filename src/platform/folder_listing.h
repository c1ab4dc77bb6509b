#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names (without folder) of the folder's files that match the mask, sorted without
// regard to case. Hidden files and anything that is not a regular file are left out; a
// file that several pieces of the mask match is listed once for each of them.
// Throws EInOutError when the folder cannot be read.
std::vector<std::string> listMatchingFiles(const std::string& folder, std::string_view mask);

// The names of the folder's subfolders, hidden ones left out, sorted without regard to case.
// Throws EInOutError when the folder cannot be read.
std::vector<std::string> listSubfolders(const std::string& folder);

// Whether path names an existing folder (links followed).
bool isFolder(const std::string& path);

// Whether path names a folder itself, not a link to one, so that a run down the folder
// tree cannot loop. Throws EInOutError when the path is too long to look up, so that such
// a folder is reported, not passed over.
bool isRealFolder(const std::string& path);

// What separates a folder from a name in a path: "/", or "\\" on Windows.
extern const char folderSeparator;

// Joins a folder and a name with one separator (none added after a trailing one, or a
// trailing "/").
std::string joinPath(const std::string& folder, std::string_view name);
