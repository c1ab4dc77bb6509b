#pragma once

#include "platform/folder.h"
#include "platform/linux/unique_fd.h"

#include <string>

struct Folder {
    OpenFolder parent; // the folder it was reached from; null for one opened by its path
    std::string name;  // its name in parent, or the path it was opened by, as given
    UniqueFd fd;       // held without opening it for reading (O_PATH)
    // The folder is append-only or immutable: a new file cannot take a page's place there.
    bool takesNoRenames = false;
};

// Whether the folder (a descriptor) is append-only or immutable. A file system that keeps
// no such marks says no.
bool takesNoRenames(int folder);

// Holds the folder (a descriptor of its own) under the path given.
OpenFolder heldFolder(std::string path, UniqueFd fd);

// Whether an open of a name in the folder that failed with error was refused for want of the
// folder's search right (which a folder that may only be read lacks), rather than the
// name's own rights: the report then says so (cause::folderNotSearchable).
bool refusedForWantOfSearch(int folder, int error);
