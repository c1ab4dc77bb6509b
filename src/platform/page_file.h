#pragma once

#include <memory>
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

// Opens the page at path for a pass, with a shared lock that stands for "read sharing
// only". A symbolic link is followed only when it belongs to the owner of the file it
// finally leads to, as is every link of a chain; each link is read from the folder that
// holds it, so what is checked is what gets opened. A page whose new content still waits
// in saves is completed first, so that it is read with that content.
// Throws EFOpenError when it cannot be opened or another program writes it, EFCreateError
// when a link leads to a file of another owner (the page is refused, nothing is touched).
OpenPage openPage(const std::string& path, SaveBatch* saves);

// Reads the page whole and takes its status afresh. Throws EReadError; ENulByteError as soon
// as a NUL byte arrives; EFCreateError when another program changed the page while it was
// read (it grew, shrank or was written), so that no page is saved from part of its bytes.
std::string readPage(PageFile& page);

// Completes the write in place that a killed run left unfinished on the page, when a
// journal of the running user's names it: the page then gets the journal's new bytes. A
// page that another program has changed since keeps that program's content.
// Throws EWriteError when the page cannot be written (the journal then stays).
void completeInterruptedWrite(PageFile& page, SaveBatch& saves);

// The message cause of a page that another program changed while it was optimized.
inline constexpr const char* changedMeanwhile = "it changed while being optimized";
