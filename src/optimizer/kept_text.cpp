/*
 * Swaps each kept range of a page for NUL bytes and later writes its bytes back into the cleaned
 * text. putKeptTextBack looks for each range's NUL run after the previous one, so it needs the
 * same ranges in the same order that takeKeptText was given.
 */
#include "optimizer/kept_text.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr char standIn = '\0';

std::size_t sizeOf(const KeptRange& range) {
    return range.end - range.begin;
}

// Whether the size bytes at text are all stand-ins: the first is one, and every byte equals
// the one after it (memcmp reads them many at a time).
bool areStandIns(const char* text, std::size_t size) {
    // With size 1 memcmp compares no bytes, so only text[0] is tested.
    return size == 0 || (text[0] == standIn && std::memcmp(text, text + 1, size - 1) == 0);
}

} // namespace

std::string takeKeptText(std::string& page, std::span<const KeptRange> kept) {
    std::size_t keptSize = 0;
    for (const KeptRange& range : kept)
        keptSize += sizeOf(range);
    std::string text;
    text.reserve(keptSize);
    for (const KeptRange& range : kept) {
        text.append(page, range.begin, sizeOf(range));
        std::memset(page.data() + range.begin, standIn, sizeOf(range));
    }
    return text;
}

void putKeptTextBack(std::string& cleaned, std::string_view keptText,
                     std::span<const KeptRange> kept, std::size_t pageSize,
                     std::string_view lineBreak) {
    // A trailing break is dropped only when a NUL comes just before it, so a break after ordinary
    // text stays.
    if (!kept.empty() && kept.back().end == pageSize && cleaned.ends_with(lineBreak) &&
        std::string_view(cleaned).substr(0, cleaned.size() - lineBreak.size()).ends_with(standIn))
        cleaned.resize(cleaned.size() - lineBreak.size());
    char* const text = cleaned.data();
    const std::size_t size = cleaned.size();
    std::size_t copied = 0;
    std::size_t taken = 0;
    for (const KeptRange& range : kept) {
        const void* found = std::memchr(text + copied, standIn, size - copied);
        const std::size_t at =
            found == nullptr ? size
                             : static_cast<std::size_t>(static_cast<const char*>(found) - text);
        // The size test comes first so that areStandIns never reads past the cleaned text, for
        // example a 3-byte range found 2 bytes before its end.
        if (size - at < sizeOf(range) || !areStandIns(text + at, sizeOf(range)))
            throw std::logic_error("a kept range went missing");
        std::memcpy(text + at, keptText.data() + taken, sizeOf(range));
        taken += sizeOf(range);
        copied = at + sizeOf(range);
    }
    if (std::memchr(text + copied, standIn, size - copied) != nullptr)
        throw std::logic_error("a kept range came back twice");
}
