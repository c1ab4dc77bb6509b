#pragma once

#include "platform/linux/file_io.h"
#include "platform/linux/page_file.h"
#include "platform/page_file.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/system_types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// What the journals of writes in place (JournalStore, system_types.h) need of Linux: the
// identity of the journaled file, and the mark a write in place leaves on its page.

// The id of the file system that holds the open file, as a remount keeps it (the one statfs
// gives, made from the file system's own id where it has one), else its device number.
std::uint64_t fileSystemIdOf(int fd, const struct stat& st);

// The open file, st its status, as a journal records it.
JournaledFile journaledFileOf(int fd, const struct stat& st, std::uint64_t fileSystem);

// The mark a write in place leaves on the page itself, in an extended attribute of the
// user namespace, from before the page's first byte is written until it holds a whole
// content again: a journal lies only in its user's private state folder, where another
// user's run (or the same user's in another environment) never looks, but every run reads
// the page. It says whose run wrote and where its journal is, so that a run of that user
// finds the journal whatever its environment, and any other run knows the page for
// half-written. The journal records the mark's nonce as well: a mark and a journal belong
// together only when theirs are the same.
struct WriteMarker {
    uid_t owner = 0;
    std::uint64_t nonce = 0; // never zero in a mark that was read as one
    std::string journal;     // the journal's full path: its state folder's, then its name
};

// A nonce for a new mark and its journal: random, never zero.
std::uint64_t newMarkNonce();

// The extended attribute that holds the mark; no other attribute is ours.
inline constexpr const char* writeMarkerName = "user.brisklet.journal";

// Marks the page open as fd. Gives false, marking nothing, where the file system takes no
// user attributes; throws EWriteError (for path) when the mark cannot be written.
bool markWriteInPlace(int fd, const WriteMarker& marker, const std::string& path);

// The page's mark, when it has one. A mark that cannot be read as one (planted or torn) is
// of nobody: its owner is (uid_t)-1.
std::optional<WriteMarker> writeMarkerOf(int fd);

// Removes the page's mark, once the page holds a whole content again.
bool removeWriteMarker(int fd);
