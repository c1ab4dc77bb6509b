#pragma once

#include "platform/folder.h"
#include "platform/posix/unique_fd.h"

#include <string>

struct Folder {
    std::string path; // as the caller gave it, for messages and file names
    UniqueFd fd;      // held without opening it for reading (O_PATH)
    // The folder is append-only or immutable: a new file cannot take a page's place there.
    bool takesNoRenames = false;
};

// Whether the folder (a descriptor) is append-only or immutable. A file system that keeps
// no such marks says no.
bool takesNoRenames(int folder);

// Holds the folder (a descriptor of its own) under the path given.
OpenFolder heldFolder(std::string path, UniqueFd fd);
