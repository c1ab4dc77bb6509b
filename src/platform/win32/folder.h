#pragma once

#include "platform/folder.h"
#include "platform/shared/system_types.h"
#include "platform/win32/file_io.h"

#include <string>
#include <string_view>
#include <vector>

// The folder held open (Folder, system_types.h), beyond what folder.h gives everyone: its
// entries, and the names of the program's hidden files in it.

// Holds the folder (a handle of its own) under the path given and its long form.
OpenFolder heldFolder(std::string path, std::wstring longForm, UniqueHandle handle);

// Opens the folder whose long form is given, as openFolder opens a path, held under path.
// Throws EInOutError naming path.
OpenFolder openFolderAt(const std::string& path, const std::wstring& longForm);

// What a folder holds, by the rules of the Linux listing: names in UTF-8, without the
// folder, in the order the file system gives them.
struct FolderEntries {
    std::vector<std::string> files;      // regular files, links followed
    std::vector<std::string> subfolders; // links and junctions to folders included
};

// The folder is named by its long form (longPathForm). Hidden entries are left out unless
// taken: those with the hidden attribute and, as on Linux, those whose name starts with "."
// ("." and ".." always); so are links
// that lead nowhere and the rare names that UTF-8 cannot hold (a lone surrogate), which
// could not be opened again by their UTF-8 name.
// Throws std::system_error with the Win32 code when the folder cannot be read.
FolderEntries readFolderEntries(const std::wstring& folder, Hidden hidden = Hidden::LeftOut);

// The names in the folder (its long form, ending in "\") that the system's wildcard pattern
// matches, hidden ones included, in UTF-8; none when the folder cannot be read. For the
// program's own hidden files.
std::vector<std::string> namesMatching(const std::wstring& folder, std::string_view pattern);
