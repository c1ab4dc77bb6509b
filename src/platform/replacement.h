#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// A file's new content, written whole to a hidden temporary file beside it, waiting to take
// the file's place. The file keeps its exclusive lock until then.
struct Replacement {
    std::string path;          // as the caller gave it, for the error texts
    std::string target;        // the file that is replaced: a link's final target
    std::string temporaryPath; // hidden, in the target's folder
    UniqueFd temporary;
    UniqueFd lockedFile;
    dev_t device = 0;
    ino_t inode = 0;
};

// Creates the replacement's hidden temporary file in folder, locked while it is written so
// that a later clean-up can tell a live one from one a killed run left. Gives 0 or the
// errno of the failure.
int createTemporaryFile(const std::string& folder, Replacement& replacement);

// Whether the temporary file's bytes still need a flush to disk of their own.
enum class Flush { EachFile, Done };

// Flushes the temporary file's bytes to disk, unless that is done, and renames it over the
// target; on failure the temporary file is removed and the file keeps its old content.
// Throws EWriteError when the bytes cannot be flushed, EFCreateError when the rename fails.
void completeReplacement(Replacement& replacement, Flush flush);

// Removes the temporary file of a replacement that will not be completed.
void abandonReplacement(Replacement& replacement);
