#pragma once

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>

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
