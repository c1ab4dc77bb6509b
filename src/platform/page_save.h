#pragma once

#include "platform/page_file.h"

#include <functional>
#include <string_view>

class SaveBatch;
struct Folder;

// Makes bytes the page's new content, so that the page holds either its old or its whole
// new content at any moment and nothing else on the disk changes (see SaveBatch for the
// moments a page can take its new content):
// - Normally the bytes go to a hidden temporary file in the page's folder, which gets the
//   page's owner, group, permissions, ACL and extended attributes, and waits in saves to
//   take the page's place (atomic rename); whenInPlace runs once it has.
// - A page that a new file cannot replace without cutting it from its other hard links,
//   without changing its owner or group, or because its folder takes no new files or no
//   rename (append-only, immutable), is written in place behind a journal (a write-ahead
//   log of its old and new bytes) in the user's state folder, after the pages waiting in
//   saves.
// A link stays a link: the page is the file it leads to (openPage).
// Throws EFCreateError when the page may not be written (no write bit, also for root;
// access denied; another process holds a lock on it; changed since it was read, also while
// its journal was written; a second hard link to it in a folder of neither its owner nor
// the running user; no private state folder for the journal of a write in place),
// EWriteError when the bytes cannot be written.
void savePage(OpenPage page, std::string_view bytes, SaveBatch& saves,
              std::function<void()> whenInPlace = {});

// Stands for the save of a page whose new content is its old one: everything a save checks
// before it writes is checked (write access, the read-only mark, no other program's lock),
// and nothing is written. The page keeps its inode and its times; whenInPlace runs in
// its turn among the pages waiting in saves.
void keepPage(OpenPage page, SaveBatch& saves, std::function<void()> whenInPlace = {});

// Removes the temporary files that runs killed in the middle of a save left in the folder.
// Only the running user's leftovers are taken (root: root's and the folder owner's), and
// only those that no save still running holds; nothing else in the folder is touched.
void cleanUpAfterKilledRuns(const Folder& folder);
