#pragma once

#include "platform/folder.h"
#include "platform/win32/unique_handle.h"

#include <string>

// A folder held open without delete sharing: neither it nor a folder above it can be
// renamed or removed while the run holds it, so its long form keeps naming it, and its
// pages are opened by that long form and their names.
struct Folder {
    std::string path;      // as the caller gave it, for messages and file names
    std::wstring longForm; // where it lies, links resolved, ending in "\"
    UniqueHandle handle;
};

// Holds the folder (a handle of its own) under the path given and its long form.
OpenFolder heldFolder(std::string path, std::wstring longForm, UniqueHandle handle);
