#pragma once

#include "platform/file_identity.h"
#include "platform/linux/file_io.h"
#include "platform/page_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

inline FileTime fileTime(const timespec& time) {
    return {time.tv_sec, time.tv_nsec};
}

inline FileIdentity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, fileTime(st.st_mtim), fileTime(st.st_ctim)};
}

struct PageFile {
    std::string path;                  // as the caller gave it, for the messages
    UniqueFd folder;                   // the folder that holds the file: a link's final target's
    std::string name;                  // the file's name in that folder
    bool folderTakesNoRenames = false; // append-only or immutable
    UniqueFd file;                     // open for reading, with a shared lock
    struct stat status {};             // as it was read
    // Of the bytes as read, where the page's times cannot tell another program's write of
    // the same size (takeFingerprint); the save reads the page again to compare.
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

// A write stamps a file with the clock cut down to what its file system keeps: whole
// seconds (ext4 with 128-byte inodes, ext3), two seconds (FAT's modification time), a tick
// of the kernel's coarse clock (a file system without fine-grained stamps, as ext2).
// Another program's write of the same size within the same cut as the page's last change
// leaves the page's size and times as they were read. Such a page is told by its content:
// a fingerprint of the bytes as read, against the page read again.

// Keeps the fingerprint of the bytes just read where the page's times (its status as
// read) cannot tell such a write; none elsewhere.
void takeFingerprint(PageFile& page, std::string_view bytes);

// Whether the page's content read again, when it was fingerprinted, is what was read: a page
// that can no longer be read is not known to be.
bool holdsWhatWasRead(const PageFile& page);
