#pragma once

#include "platform/folder.h"
#include "platform/linux/file_io.h"
#include "platform/shared/system_types.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>

// The folder held open (Folder, system_types.h), beyond what folder.h gives everyone: its
// marks, its entries read, a path resolved.

// Whether the folder (a descriptor) is append-only or immutable. A file system that keeps
// no such marks says no.
bool takesNoRenames(int folder);

// Holds the folder (a descriptor of its own) under the path given.
OpenFolder heldFolder(std::string path, UniqueFd fd);

// Whether an open of a name in the folder that failed with error was refused for want of the
// folder's search right (which a folder that may only be read lacks), rather than the
// name's own rights: the report then says so (cause::folderNotSearchable).
bool refusedForWantOfSearch(int folder, int error);

// A folder open for reading its entries; it closes itself.
using FolderEntries = std::unique_ptr<DIR, int (*)(DIR*)>;

// Opens the folder at path for reading; empty, with errno set, when it cannot be.
FolderEntries openFolderEntries(const std::string& path);

// Opens for reading the folder that the descriptor holds (the descriptor stays the
// caller's); empty, with errno set, when it cannot be.
FolderEntries openFolderEntries(int folder);

// Calls take(entry) for each entry of the folder but "." and "..", in the folder's order.
// Gives 0, or the errno of a read that failed midway.
template <class Take> int forEachEntry(DIR* folder, Take&& take) {
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            take(*entry);
        errno = 0;
    }
    return errno;
}

// The path with every link, "." and ".." resolved, as the system writes it; empty, with
// errno set, when it cannot be resolved.
std::string realPath(const std::string& path);
