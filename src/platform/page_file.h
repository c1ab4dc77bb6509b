#pragma once

#include "platform/folder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class SaveBatch;

// A page opened for a pass: the platform's handles of the file and its folder and the
// file's status as it was read. It is held open, with a lock, from its read to its save,
// so that the save writes exactly the file that was read, in the folder where it was found.
struct PageFile;
struct ClosePage {
    void operator()(PageFile* page) const;
};
using OpenPage = std::unique_ptr<PageFile, ClosePage>;

// Opens the page for a pass, from its folder, with a shared lock that stands for "read
// sharing only". A symbolic link is followed only when its owner owns the file it leads
// to, as is every link of a chain and every folder link on the way; each is read from the
// folder that holds it, so what is checked is what gets opened. A page whose new content
// still waits in saves is completed first, so that it is read with that content.
// Throws EFOpenError when it cannot be opened or another program writes it, EFCreateError
// when a link leads to a file or folder of another owner (the page is refused, nothing is
// touched).
OpenPage openPage(const PageLocation& page, SaveBatch* saves);

// The same for a page listed earlier: null when its name has gone since.
OpenPage openPageIfPresent(const PageLocation& page, SaveBatch* saves);

// A page named by a path of its own (a run's starting point): the same rules, from the
// working folder.
OpenPage openPage(const std::string& path, SaveBatch* saves);

// The path the page was opened by, as the caller gave it, for the messages.
const std::string& pagePath(const PageFile& page);

// Reads the page whole and takes its status afresh. Throws EReadError; ENulByteError as soon
// as a NUL byte arrives; EFCreateError when another program changed the page while it was
// read (it grew, shrank or was written), so that no page is saved from part of its bytes.
std::string readPage(PageFile& page);

// Whether a pass may write, or only looks.
enum class Settling { Complete, LookOnly };

// Settles what a run killed in a write in place left on the page, found by the page's
// identity in the running user's state folder whatever name the page is reached by:
// - the page holds its old or its new bytes: the journal goes, the page stays as it is;
// - it holds what a write cut short leaves: the write is completed from the journal;
// - anything else is another program's content: the journal goes, the page stays, and
//   EFCreateError reports it.
// Gives the page's size before a completion, when there was one. LookOnly writes and
// removes nothing: a page cut short raises EFCreateError, anything else passes.
// Throws EWriteError when the page cannot be written (the journal then stays).
std::optional<std::size_t> settleInterruptedWrite(PageFile& page, SaveBatch& saves,
                                                  Settling settling);
