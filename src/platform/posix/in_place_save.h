#pragma once

#include "platform/posix/page_file.h"

#include <string_view>

// Writes bytes over the page's own content, for a page that cannot be replaced by a new
// file (a second hard link, a folder that takes no new files, an owner that the running
// user cannot give a new file). The page's old and new bytes go to a journal first, room
// for the new content is reserved, and only then is the page written; on a write error it
// gets its old bytes back, and a run killed in the middle is completed by the next one.
// writer is the page opened for writing; the page holds its exclusive lock.
// Throws EFCreateError when the page changed since it was read, EWriteError when the
// journal or the page cannot be written.
void writeInPlace(PageFile& page, int writer, std::string_view bytes);
