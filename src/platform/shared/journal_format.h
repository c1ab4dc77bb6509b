#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A journal of a write in place as it lies on the disk: which file it belongs to (its volume
// and its number there), the path it was saved by (for a person who finds the journal),
// its old and its new bytes, and a checksum that tells a whole journal from one cut short
// by a kill or a crash. A journal is only ever read on the machine that wrote it, so its
// numbers are in that machine's order.
struct JournalContent {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::string name;
    std::string oldBytes;
    std::string newBytes;
};

// What a journal starts with: its fixed header and the name. The old and then the new bytes
// follow as they are, so that the page's bytes need no copy of their own.
std::string journalStart(std::uint64_t volume, std::uint64_t file, std::string_view name,
                         std::string_view oldBytes, std::string_view newBytes);

// The content of a whole journal; nothing for one cut short, torn, or not a journal.
std::optional<JournalContent> readJournalContent(std::string_view bytes);

// Whether the page holds what a write of newBytes over oldBytes, cut short anywhere, leaves:
// every byte is the old or the new one at its place, the size between the two.
bool isPartlyWritten(std::string_view page, std::string_view oldBytes, std::string_view newBytes);
