#pragma once

#include "platform/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The file a journal was made for, as the journal records it: which file it is (its file
// system by an id that survives a remount, its number there, and what tells a later file
// under the same number from it: the inode's generation and its birth time, each zero where
// the file system gives none), and how it stood when the journal was made. device is the
// device number it was on, zero where the journal did not record it: a copy of the file
// system (an image, a snapshot) mounted beside it has the same id and files.
struct JournaledFile {
    std::uint64_t fileSystem = 0;
    std::uint64_t file = 0;
    std::uint64_t generation = 0;
    FileTime born;
    std::int64_t size = 0;
    FileTime modified;
    FileTime changed;
    std::uint64_t device = 0;

    bool isSameFile(const JournaledFile& other) const {
        return fileSystem == other.fileSystem && file == other.file &&
               generation == other.generation && born == other.born;
    }
};

// A journal of a write in place as it lies on the disk: the file it belongs to, when it was
// made (by the system's clock, the one file times are taken from), the path it was saved by
// (for a person who finds the journal), its old and its new bytes, and a
// checksum that tells a whole journal from one cut short by a kill or a crash. A journal is
// only ever read on the machine that wrote it, so its numbers are in that machine's order.
// nonce is the one the page's mark of the write holds (WriteMarker, linux/journal.h), zero where
// the page bears none (journals of the earlier formats). A journal of the first format records only
// the file's device and number (firstFormat): its page is recognised by those alone, so it
// is only ever used through the exact states of a cut-short write.
struct JournalContent {
    JournaledFile page;
    FileTime made;
    bool firstFormat = false;
    std::uint64_t nonce = 0;
    std::string name;
    std::string oldBytes;
    std::string newBytes;
};

// What a journal starts with: its fixed header and the name. The old and then the new bytes
// follow as they are, so that the page's bytes need no copy of their own.
std::string journalStart(const JournaledFile& page, FileTime made, std::string_view name,
                         std::string_view oldBytes, std::string_view newBytes,
                         std::uint64_t nonce = 0);

// The content of a whole journal; nothing for one cut short, torn, or not a journal.
std::optional<JournalContent> readJournalContent(std::string_view bytes);

// Whether the page holds exactly a state that the write of newBytes over oldBytes leaves
// when cut short: it is written from its start, then cut to its new size (the room reserved
// before does not change the size). So the page is the first k new bytes over the old ones
// at the old size, or the first k new bytes alone when they reach past the old end, or the
// new bytes whole. Any other page was written by someone else since.
bool isCutShortWrite(std::string_view page, std::string_view oldBytes, std::string_view newBytes);

// Whether a page that stands as now still holds the old bytes its journal was made with,
// known without reading it: its size, modification and change times are those recorded.
// Taken as such only when the journal was made well after that last change, as a write in
// the same tick of a coarse clock, or within one step of a file system that keeps its times
// to the second, would leave them all as they were.
bool stillHoldsOldBytes(const JournaledFile& recorded, const JournaledFile& now,
                        FileTime journalMade);
