#pragma once

#include "base/errors.h"
#include "platform/shared/system_result.h"
#include "platform/shared/system_types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The steps of a save that each system takes in its own way (linux/save_steps.cpp,
// win32/save_steps.cpp). The order they are taken in is shared: page_save.cpp and the
// batch (save_batch.cpp). The page's file, its temporary file and its writer are the
// system types (system_types.h). Each step that can fail gives a SystemResult
// (system_result.h): the system's code, or a named refusal; the shared order turns it into
// the kind of base/errors.h that its step raises.

// Refuses a page that may not be written: read-only (no write bit, for root too, or the
// read-only attribute: PlatformOutcome::readOnly) or access denied.
SystemResult checkWritable(const PageFile& page);

// Refuses a page with more than one name unless its owner owns the folder it is reached in,
// or that folder is the running user's: the name may be another user's hard link to a file
// of the owner's, which the run was never pointed at (PlatformOutcome::foreignHardLink).
SystemResult refuseForeignHardLink(const PageFile& page);

// Keeps every other program's hands off the page until its save is done: an exclusive
// lock where the system has one. PlatformOutcome::heldOpen when another program holds it.
SystemResult holdExclusively(PageFile& page);

// Whether a new file may take the page's place: not when the page has a second hard link
// (a new file would cut it from it) nor in a folder that takes no rename.
bool mayBeReplaced(const PageFile& page);

// Writes the bytes to a new hidden file beside the page, with everything of the page's
// but its content (owner, group, permissions, ACL, attributes, inode flags).
// PlatformOutcome::writeInPlace when the page must be written in place instead: its folder
// takes no new files, or the page's metadata cannot all be kept. On any failure the
// temporary file is gone.
SystemResult writeReplacement(Replacement& replacement, std::string_view bytes);

// Whether the page is still the file that was read, as it was read, under its name.
bool isUnchangedSinceRead(const PageFile& page);

// Opens the page's own file for writing over its content, checked to be the file read
// (PlatformOutcome::changedMeanwhile; PlatformOutcome::heldOpen where another program
// holds it).
SystemResult openForWriting(PageFile& page, PageWriter& writer);

// Room on the disk for a page that grows, before the page is touched.
SystemResult reserveRoom(PageWriter& writer, std::size_t newSize, std::size_t oldSize);
// Makes bytes the file's whole content and flushes it to disk (fdatasync, FlushFileBuffers).
SystemResult overwrite(PageWriter& writer, std::string_view bytes);

// After a write in place: the page held for reading as before, its status taken afresh.
SystemResult afterWriteInPlace(PageFile& page, PageWriter writer);

// Whether a temporary file's bytes still need a flush to disk of their own.
enum class Flush { EachFile, Done };

// What a group's flush did: whether the waiting pages' files still need a flush each, and
// for each page renamed before, whether its rename may not be on the disk (the system's
// code then).
struct GroupFlush {
    Flush files = Flush::Done;
    std::vector<SystemResult> renames;
};

// Flushes the waiting pages' temporary files to disk as one group where the system can,
// and with them the renames of the pages put in place before (completeReplacement), so
// that one flush serves both: a page whose rename is on the disk stays saved through a
// power loss.
GroupFlush flushTogether(const std::vector<Replacement>& waiting,
                         const std::vector<const Replacement*>& renamed);

// Flushes the temporary file's bytes to disk.
SystemResult flushTemporaryFile(Replacement& replacement);

// Puts the temporary file in the page's place (a rename over it, ReplaceFileW), letting go
// of both files.
SystemResult putInPlace(Replacement& replacement);

// Lets go of the page's file, a page kept as it was.
void letGo(PageFile& page);

// Checks that the page is still the file that was read, unchanged and under its name,
// flushes the temporary file unless that is done, and puts it in the page's place. On any
// failure the temporary file is removed and the page keeps its content. A replacement
// without a temporary file (a page kept as it was) is only let go. Gives whether a
// temporary file took the page's place (its rename still to be flushed: flushTogether).
// Throws EWriteError when the bytes cannot be flushed, EFCreateError when the page changed
// meanwhile or cannot be replaced. Written once, over the steps above (save_batch.cpp).
bool completeReplacement(Replacement& replacement, Flush flush);

// Removes the temporary file of a replacement that will not be completed.
void abandonReplacement(Replacement& replacement);

// Raises the kind of base/errors.h that a failed step stands for, naming the page, with the
// result's text as its cause.
template <class Kind> void raiseIf(SystemResult result, const PageFile& page) {
    if (result)
        throw Kind(page.path, causeOf(result));
}
