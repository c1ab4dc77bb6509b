#pragma once

#include "platform/page_file.h"
#include "platform/win32/file_status.h"
#include "platform/win32/unique_handle.h"

#include <string>
#include <string_view>

struct PageFile {
    std::string path;    // as the caller gave it, for the messages
    std::wstring file;   // the file's own name in the long form: a link's final target's
    std::wstring folder; // the folder that holds it, in the long form, ending in "\"
    UniqueHandle handle; // open for reading; other programs may read it, not write it
    FileStatus status;   // as it was read
    FileIdentity identity() const { return status.identity; }
};

// Reads the page again from its start, as many bytes as its status says.
std::string rereadPage(const PageFile& page);

// Whether the page is still the file that was read, as it was read, under its name.
bool isUnchangedSinceRead(const PageFile& page);

// Opens the page's file for reading again, with read sharing only, after a write of its
// own, and takes its status. Throws EFOpenError, or EReadError when the status cannot be
// taken.
void reopenForReading(PageFile& page);

// Opens the page's file for writing, other programs still let read it; the read handle
// must have been let go. Throws EFCreateError when it cannot be opened or is no longer the
// file that was read.
UniqueHandle openForWriting(const PageFile& page);

// Writes all the bytes at the file's position. Gives false, with GetLastError set, when a
// write fails.
bool writeAll(HANDLE file, std::string_view bytes);

// Makes bytes the whole content of the open file and flushes it to disk.
// Gives false, with GetLastError set, when a write fails.
bool overwriteWhole(HANDLE file, std::string_view bytes);
