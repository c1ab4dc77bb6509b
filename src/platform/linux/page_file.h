#pragma once

#include "platform/file_identity.h"
#include "platform/linux/file_io.h"
#include "platform/page_file.h"
#include "platform/shared/system_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// The page's file beyond findPage (system_types.h): the shared lock against writers, and
// the content check where the times cannot tell a write.

// Takes a shared lock on a file open for reading, held until it is closed. A shared lock
// stands for "read sharing only": it cannot be taken while a writer holds an exclusive one.
// Throws EFOpenError (another program is writing it).
void holdAgainstWriters(int fd, const std::string& path);

// A write stamps a file with the clock cut down to what its file system keeps: whole
// seconds (ext4 with 128-byte inodes, ext3), two seconds (FAT's modification time), a tick
// of the kernel's coarse clock (a file system without fine-grained stamps, as ext2).
// Another program's write of the same size within the same cut as the page's last change
// leaves the page's size and times as they were read. Such a page is told by its content:
// a fingerprint of the bytes as read, against the page read again.

// takeFingerprint (system_types.h) keeps the fingerprint of the bytes just read where the
// page's times (its status as read) cannot tell such a write; none elsewhere.

// Whether the page's content read again, when it was fingerprinted, is what was read: a page
// that can no longer be read is not known to be.
bool holdsWhatWasRead(const PageFile& page);
