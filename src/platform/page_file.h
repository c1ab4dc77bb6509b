#pragma once

#include "platform/file_identity.h"
#include "platform/unique_fd.h"

#include <string>
#include <sys/stat.h>

class SaveBatch;

// A page opened for a pass. It is held open, with a lock, from its read to its save, so
// that the save writes exactly the file that was read, in the folder where it was found.
struct PageFile {
    std::string path;      // as the caller gave it, for the messages
    UniqueFd folder;       // the folder that holds the file: a link's final target's
    std::string name;      // the file's name in that folder
    UniqueFd file;         // open for reading, with a shared lock
    struct stat status {}; // as it was read
    FileIdentity identity() const { return FileIdentity::of(status); }
};

// Opens the page at path for a pass, with a shared lock that stands for "read sharing
// only". A symbolic link is followed only when it belongs to the owner of the file it
// finally leads to, as is every link of a chain; each link is read from the folder that
// holds it, so what is checked is what gets opened. A page whose new content still waits
// in saves is completed first, so that it is read with that content.
// Throws EFOpenError when it cannot be opened or another program writes it, EFCreateError
// when a link leads to a file of another owner (the page is refused, nothing is touched).
PageFile openPage(const std::string& path, SaveBatch* saves);

// Reads the page whole and takes its status afresh. Throws EReadError; ENulByteError as soon
// as a NUL byte arrives; EFCreateError when another program changed the page while it was
// read (it grew, shrank or was written), so that no page is saved from part of its bytes.
std::string readPage(PageFile& page);

// Reads the page again from its start, as many bytes as its status says.
std::string rereadPage(const PageFile& page);

// The message cause of a page that another program changed while it was optimized.
inline constexpr const char* changedMeanwhile = "it changed while being optimized";
