#pragma once

#include "platform/file_identity.h"
#include "platform/page_file.h"
#include "platform/win32/file_io.h"

#include <string>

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

// The page's file open for writing its content in place; other programs may still read it.
// The handle is the page's own (PageFile::handle), which holds it.
struct PageWriter {
    HANDLE handle;
};
