#include "platform/shared/journal_format.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

using Magic = char[16];
constexpr Magic firstMagic = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                              '-', 'J', 'N', 'L', '-', '0', '1', '\n'};
constexpr Magic secondMagic = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                               '-', 'J', 'N', 'L', '-', '0', '2', '\n'};
constexpr Magic magic = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                         '-', 'J', 'N', 'L', '-', '0', '3', '\n'};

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

// The second format: the file by its file system's id and number, without its device.
struct SecondHeader {
    Magic magic;
    std::uint64_t fileSystem;
    std::uint64_t file;
    std::uint64_t generation;
    std::int64_t born[2]; // seconds, nanoseconds
    std::int64_t size;
    std::int64_t modified[2];
    std::int64_t changed[2];
    std::int64_t made[2];
    Sizes sizes;
    std::uint64_t checksum;
};

// The third: the device the file was on (a copy of its file system mounted beside it has the
// same id and files) and the nonce of the page's mark of the write.
struct Header : SecondHeader {
    std::uint64_t device;
    std::uint64_t nonce;
};

std::uint64_t checksum(const std::vector<std::uint64_t>& fields,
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

std::vector<std::uint64_t> fieldsOf(const SecondHeader& h) {
    const auto word = [](std::int64_t value) { return static_cast<std::uint64_t>(value); };
    return {h.fileSystem,        h.file,
            h.generation,        word(h.born[0]),
            word(h.born[1]),     word(h.size),
            word(h.modified[0]), word(h.modified[1]),
            word(h.changed[0]),  word(h.changed[1]),
            word(h.made[0]),     word(h.made[1]),
            h.sizes.nameSize,    h.sizes.oldSize,
            h.sizes.newSize};
}

std::uint64_t checksumOf(const SecondHeader& h, std::initializer_list<std::string_view> parts) {
    return checksum(fieldsOf(h), parts);
}

std::uint64_t checksumOf(const Header& h, std::initializer_list<std::string_view> parts) {
    std::vector<std::uint64_t> fields = fieldsOf(h);
    fields.push_back(h.device);
    fields.push_back(h.nonce);
    return checksum(fields, parts);
}

std::uint64_t checksumOf(const FirstHeader& h, std::initializer_list<std::string_view> parts) {
    return checksum({h.volume, h.file, h.sizes.nameSize, h.sizes.oldSize, h.sizes.newSize}, parts);
}

void describePage(JournalContent& content, const SecondHeader& h) {
    content.page = {h.fileSystem,
                    h.file,
                    h.generation,
                    {h.born[0], h.born[1]},
                    h.size,
                    {h.modified[0], h.modified[1]},
                    {h.changed[0], h.changed[1]}};
    content.made = {h.made[0], h.made[1]};
}

void describePage(JournalContent& content, const Header& h) {
    describePage(content, static_cast<const SecondHeader&>(h));
    content.page.device = h.device;
    content.nonce = h.nonce;
}

void describePage(JournalContent& content, const FirstHeader& h) {
    content.page.fileSystem = h.volume;
    content.page.file = h.file;
    content.firstFormat = true;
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

// The content of a whole journal that starts with a header of this kind and its magic.
template <typename H>
std::optional<JournalContent> readAs(std::string_view bytes, const Magic& expected) {
    if (bytes.size() < sizeof(H) || std::memcmp(bytes.data(), expected, sizeof(Magic)) != 0)
        return std::nullopt;
    H h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    std::optional<JournalContent> content = bytesAfter(h.sizes, bytes.substr(sizeof h));
    if (!content ||
        checksumOf(h, {content->name, content->oldBytes, content->newBytes}) != h.checksum)
        return std::nullopt;
    describePage(*content, h);
    return content;
}

// How many bytes two runs of bytes, read from a and b on, have in common, up to most.
template <typename Bytes> std::size_t sameBytes(Bytes a, Bytes b, std::size_t most) {
    return static_cast<std::size_t>(
        std::mismatch(a, a + static_cast<std::ptrdiff_t>(most), b).first - a);
}

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    return sameBytes(a.begin(), b.begin(), std::min(a.size(), b.size()));
}

std::size_t commonSuffix(std::string_view a, std::string_view b) {
    return sameBytes(a.rbegin(), b.rbegin(), std::min(a.size(), b.size()));
}

// Seconds between the page's last change and the journal that make a write of the page
// since then show in its times on any file system.
constexpr std::int64_t clockSteps = 2;

} // namespace

std::string journalStart(const JournaledFile& page, FileTime made, std::string_view name,
                         std::string_view oldBytes, std::string_view newBytes,
                         std::uint64_t nonce) {
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.fileSystem = page.fileSystem;
    header.file = page.file;
    header.generation = page.generation;
    header.born[0] = page.born.seconds;
    header.born[1] = page.born.nanoseconds;
    header.size = page.size;
    header.modified[0] = page.modified.seconds;
    header.modified[1] = page.modified.nanoseconds;
    header.changed[0] = page.changed.seconds;
    header.changed[1] = page.changed.nanoseconds;
    header.made[0] = made.seconds;
    header.made[1] = made.nanoseconds;
    header.sizes = {name.size(), oldBytes.size(), newBytes.size()};
    header.device = page.device;
    header.nonce = nonce;
    header.checksum = checksumOf(header, {name, oldBytes, newBytes});
    std::string start(reinterpret_cast<const char*>(&header), sizeof header);
    return start.append(name);
}

std::optional<JournalContent> readJournalContent(std::string_view bytes) {
    if (std::optional<JournalContent> content = readAs<Header>(bytes, magic))
        return content;
    if (std::optional<JournalContent> content = readAs<SecondHeader>(bytes, secondMagic))
        return content;
    return readAs<FirstHeader>(bytes, firstMagic);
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
