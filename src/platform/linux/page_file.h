#pragma once

#include "platform/file_identity.h"
#include "platform/page_file.h"
#include "platform/linux/file_status.h"
#include "platform/linux/unique_fd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>

struct PageFile {
    std::string path;                  // as the caller gave it, for the messages
    UniqueFd folder;                   // the folder that holds the file: a link's final target's
    std::string name;                  // the file's name in that folder
    bool folderTakesNoRenames = false; // append-only or immutable
    UniqueFd file;                     // open for reading, with a shared lock
    struct stat status {};             // as it was read
    // Of the bytes as read, where the page's times cannot tell another program's write of
    // the same size (page_fingerprint.h); the save reads the page again to compare.
    std::optional<std::uint64_t> fingerprint;
    FileIdentity identity() const { return identityOf(status); }
};

// Takes a shared lock on a file open for reading, held until it is closed. A shared lock
// stands for "read sharing only": it cannot be taken while a writer holds an exclusive one.
// Throws EFOpenError (another program is writing it).
void holdAgainstWriters(int fd, const std::string& path);

// Reads the page again from its start, as many bytes as its status says.
std::string rereadPage(const PageFile& page);

// The page's file open for writing its content in place.
struct PageWriter {
    UniqueFd fd;
};
