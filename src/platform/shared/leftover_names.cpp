/*
 * Builds and recognises the names of hidden leftover files: temporary files with a random middle,
 * and journals named by a volume and a file number in hex. Both kinds share one prefix and differ
 * by suffix. A name is recognised only when its length, prefix, suffix and middle characters all
 * fit the shape the builders produce. The patterns put a wildcard between the same prefix and
 * suffix, so a pattern listing still needs the exact check.
 */
#include "platform/shared/leftover_names.h"

#include <cstdio>
#include <random>

namespace {

constexpr std::string_view prefix = ".brisklet-";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryRandomLength = 10;
constexpr std::string_view temporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view journalSuffix = ".journal";
// Two 16-digit hex numbers joined by a dash, the form journalName prints.
constexpr std::size_t journalIdentityLength = 16 + 1 + 16;
constexpr std::string_view hexDigits = "0123456789abcdef";

bool hasShape(std::string_view name, std::string_view suffix, std::size_t middleLength) {
    return name.size() == prefix.size() + middleLength + suffix.size() &&
           name.starts_with(prefix) && name.ends_with(suffix);
}

} // namespace

std::string newTemporaryName() {
    // One generator per thread, seeded once, so threads never share its state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string name(prefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i)
        name += temporaryLetters[generator() % temporaryLetters.size()];
    return name += temporarySuffix;
}

bool isTemporaryFileName(std::string_view name) {
    if (!hasShape(name, temporarySuffix, temporaryRandomLength))
        return false;
    const std::string_view random = name.substr(prefix.size(), temporaryRandomLength);
    return random.find_first_not_of(temporaryLetters) == std::string_view::npos;
}

std::string journalName(std::uint64_t volume, std::uint64_t file) {
    char identity[journalIdentityLength + 1];
    // Each number is zero-padded to 16 digits, so every journal name has one length: volume 1 and
    // file 255 give 0000000000000001-00000000000000ff.
    std::snprintf(identity, sizeof identity, "%016llx-%016llx",
                  static_cast<unsigned long long>(volume), static_cast<unsigned long long>(file));
    return std::string(prefix) + identity + std::string(journalSuffix);
}

std::string temporaryFilePattern() {
    return std::string(prefix) + "*" + std::string(temporarySuffix);
}

std::string journalFilePattern() {
    return std::string(prefix) + "*" + std::string(journalSuffix);
}

bool isJournalFileName(std::string_view name) {
    if (!hasShape(name, journalSuffix, journalIdentityLength))
        return false;
    const std::string_view identity = name.substr(prefix.size(), journalIdentityLength);
    // The dash must sit at index 16, between the two hex halves.
    return identity[16] == '-' &&
           identity.substr(0, 16).find_first_not_of(hexDigits) == std::string_view::npos &&
           identity.substr(17).find_first_not_of(hexDigits) == std::string_view::npos;
}
