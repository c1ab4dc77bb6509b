#pragma once

#include "platform/linux/file_io.h"
#include "platform/shared/system_types.h"

#include <functional>
#include <string>

// The temporary file of a replacement (TemporaryFile, system_types.h): made and locked from
// creation under a hidden name, given the page's inode flags.

// Whether the name in folder still leads to the open file: a clean-up that got a hidden
// file's lock in first, between its creation and its maker's lock, may have removed it.
bool isStillNamed(int folder, int fd, const std::string& name);

// Takes the exclusive lock of a hidden file of a save's and checks that its name in folder
// still leads to it.
bool lockAsOwnName(int folder, int fd, const std::string& name);

// Creates a temporary file in the folder (a descriptor).
SystemResult createTemporaryFile(int folder, TemporaryFile& temporary);

// Gives the file `to` the inode flags of `from` that say what the file is rather than what
// may be done to it (nodump, noatime, compress, no compress, nocow, sync), and its project
// id, on a file system that keeps them; a flag `from` lacks is taken off `to` (a new file
// takes some from its folder). Immutable and append-only are never given: a page with either
// is not replaced. Meant for a new, empty file: nocow takes only on a file without data.
// Gives false when the file system or the user does not let `to` have them all.
bool copyInodeFlags(int from, int to);
