#pragma once

#include "platform/linux/file_io.h"
#include "platform/shared/system_types.h"

#include <exception>
#include <string>
#include <sys/stat.h>

// Walks path from the folder at (AT_FDCWD: the working folder; an absolute path starts at
// the root). Every step is taken without following a link; a link met on the way, the
// last step's too, is read from the folder that holds it and followed only when its owner
// owns what it finally leads to, so that nobody can send a run into a folder or onto a
// file of another user with a link of their own. A device or a pipe is reached, never
// opened. Throws WalkError.
Reached walkPath(int at, const std::string& path);

// Whom a walk to a user's own folder trusts: the folders it passes through, and the links
// it follows, taken by their status alone.
struct Trust {
    bool (*folder)(const struct stat& folder);
    bool (*link)(const struct stat& link);
};

// Walks an absolute path to a folder of the user's own: every folder on the way, from the
// root down to the last, and every link met must be trusted, so that nobody else can change
// where the path leads. Throws WalkError (EPERM for a folder or link not trusted).
Reached walkTrustedPath(const std::string& path, Trust trust);
