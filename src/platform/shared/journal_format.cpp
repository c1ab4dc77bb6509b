#include "platform/shared/journal_format.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

using Magic = char[16];
constexpr Magic firstMagic = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                              '-', 'J', 'N', 'L', '-', '0', '1', '\n'};
constexpr Magic magic = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                         '-', 'J', 'N', 'L', '-', '0', '2', '\n'};

struct Sizes {
    std::uint64_t nameSize;
    std::uint64_t oldSize;
    std::uint64_t newSize;
};

// The first format: the file by its device and number.
struct FirstHeader {
    Magic magic;
    std::uint64_t volume;
    std::uint64_t file;
    Sizes sizes;
    std::uint64_t checksum;
};

struct Header {
    Magic magic;
    std::uint64_t fileSystem;
    std::uint64_t file;
    std::uint64_t generation;
    std::int64_t times[8]; // born, modified, changed (seconds, nanoseconds each), size, 0
    Sizes sizes;
    std::uint64_t checksum;
};

std::uint64_t checksum(std::initializer_list<std::uint64_t> fields,
                       std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3u; };
    for (const std::uint64_t field : fields)
        mix(field);
    for (std::string_view part : parts) {
        std::uint64_t word = 0;
        for (; part.size() >= 8; part.remove_prefix(8)) {
            std::memcpy(&word, part.data(), 8);
            mix(word);
        }
        for (const char byte : part)
            mix(static_cast<unsigned char>(byte));
        mix(0xff);
    }
    return hash;
}

std::uint64_t checksumOf(const Header& h, std::initializer_list<std::string_view> parts) {
    const auto word = [](std::int64_t value) { return static_cast<std::uint64_t>(value); };
    return checksum({h.fileSystem, h.file, h.generation, word(h.times[0]), word(h.times[1]),
                     word(h.times[2]), word(h.times[3]), word(h.times[4]), word(h.times[5]),
                     word(h.times[6]), word(h.times[7]), h.sizes.nameSize, h.sizes.oldSize,
                     h.sizes.newSize},
                    parts);
}

std::uint64_t checksumOf(const FirstHeader& h, std::initializer_list<std::string_view> parts) {
    return checksum({h.volume, h.file, h.sizes.nameSize, h.sizes.oldSize, h.sizes.newSize}, parts);
}

// The name, old and new bytes that follow a header of these sizes, when exactly they do.
std::optional<JournalContent> bytesAfter(const Sizes& sizes, std::string_view rest) {
    if (rest.size() != sizes.nameSize + sizes.oldSize + sizes.newSize)
        return std::nullopt;
    JournalContent content;
    content.name = rest.substr(0, sizes.nameSize);
    content.oldBytes = rest.substr(sizes.nameSize, sizes.oldSize);
    content.newBytes = rest.substr(sizes.nameSize + sizes.oldSize);
    return content;
}

template <typename H> std::optional<JournalContent> readAs(std::string_view bytes) {
    H h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    std::optional<JournalContent> content = bytesAfter(h.sizes, bytes.substr(sizeof h));
    if (!content ||
        checksumOf(h, {content->name, content->oldBytes, content->newBytes}) != h.checksum)
        return std::nullopt;
    return content;
}

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(
        std::mismatch(a.begin(),
                      a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
                      b.begin())
            .first -
        a.begin());
}

std::size_t commonSuffix(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(
        std::mismatch(a.rbegin(),
                      a.rbegin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
                      b.rbegin())
            .first -
        a.rbegin());
}

// Seconds between the page's last change and the journal that make a write of the page
// since then show in its times on any file system.
constexpr std::int64_t clockSteps = 2;

} // namespace

std::string journalStart(const JournaledFile& page, std::string_view name,
                         std::string_view oldBytes, std::string_view newBytes) {
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.fileSystem = page.fileSystem;
    header.file = page.file;
    header.generation = page.generation;
    const std::int64_t times[8] = {page.born.seconds,
                                   page.born.nanoseconds,
                                   page.modified.seconds,
                                   page.modified.nanoseconds,
                                   page.changed.seconds,
                                   page.changed.nanoseconds,
                                   page.size,
                                   0};
    std::copy(std::begin(times), std::end(times), header.times);
    header.sizes = {name.size(), oldBytes.size(), newBytes.size()};
    header.checksum = checksumOf(header, {name, oldBytes, newBytes});
    std::string start(reinterpret_cast<const char*>(&header), sizeof header);
    return start.append(name);
}

std::optional<JournalContent> readJournalContent(std::string_view bytes) {
    if (bytes.size() >= sizeof(Header) && std::memcmp(bytes.data(), magic, sizeof magic) == 0) {
        std::optional<JournalContent> content = readAs<Header>(bytes);
        if (content) {
            Header h{};
            std::memcpy(&h, bytes.data(), sizeof h);
            content->page = {h.fileSystem,
                             h.file,
                             h.generation,
                             {h.times[0], h.times[1]},
                             h.times[6],
                             {h.times[2], h.times[3]},
                             {h.times[4], h.times[5]}};
        }
        return content;
    }
    if (bytes.size() >= sizeof(FirstHeader) &&
        std::memcmp(bytes.data(), firstMagic, sizeof firstMagic) == 0) {
        std::optional<JournalContent> content = readAs<FirstHeader>(bytes);
        if (content) {
            FirstHeader h{};
            std::memcpy(&h, bytes.data(), sizeof h);
            content->page.fileSystem = h.volume;
            content->page.file = h.file;
            content->firstFormat = true;
        }
        return content;
    }
    return std::nullopt;
}

bool isCutShortWrite(std::string_view page, std::string_view oldBytes, std::string_view newBytes) {
    const std::size_t written = commonPrefix(page, newBytes);
    if (written == page.size())
        return page.size() == newBytes.size() ||
               (oldBytes.size() <= page.size() && page.size() <= newBytes.size());
    // Still at the old size: new bytes up to where the write stopped, old ones from there.
    return page.size() == oldBytes.size() && written + commonSuffix(page, oldBytes) >= page.size();
}

bool stillHoldsOldBytes(const JournaledFile& recorded, const JournaledFile& now,
                        FileTime journalMade) {
    return recorded.isSameFile(now) && recorded.size == now.size &&
           recorded.modified == now.modified && recorded.changed == now.changed &&
           journalMade.seconds - recorded.changed.seconds > clockSteps;
}
