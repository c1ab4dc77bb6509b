#include "platform/shared/journal_format.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char magic[16] = {'B', 'R', 'I', 'S', 'K', 'L', 'E', 'T',
                            '-', 'J', 'N', 'L', '-', '0', '1', '\n'};

struct Header {
    char magic[16];
    std::uint64_t volume;
    std::uint64_t file;
    std::uint64_t nameSize;
    std::uint64_t oldSize;
    std::uint64_t newSize;
    std::uint64_t checksum;
};

std::uint64_t checksum(const Header& header, std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3u; };
    for (const std::uint64_t field :
         {header.volume, header.file, header.nameSize, header.oldSize, header.newSize})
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

} // namespace

std::string journalStart(std::uint64_t volume, std::uint64_t file, std::string_view name,
                         std::string_view oldBytes, std::string_view newBytes) {
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.volume = volume;
    header.file = file;
    header.nameSize = name.size();
    header.oldSize = oldBytes.size();
    header.newSize = newBytes.size();
    header.checksum = checksum(header, {name, oldBytes, newBytes});
    std::string start(reinterpret_cast<const char*>(&header), sizeof header);
    return start.append(name);
}

std::optional<JournalContent> readJournalContent(std::string_view bytes) {
    if (bytes.size() < sizeof(Header))
        return std::nullopt;
    Header h{};
    std::memcpy(&h, bytes.data(), sizeof(Header));
    const std::string_view rest = bytes.substr(sizeof(Header));
    if (std::memcmp(h.magic, magic, sizeof magic) != 0 ||
        rest.size() != h.nameSize + h.oldSize + h.newSize)
        return std::nullopt;
    JournalContent content{h.volume, h.file, std::string(rest.substr(0, h.nameSize)),
                           std::string(rest.substr(h.nameSize, h.oldSize)),
                           std::string(rest.substr(h.nameSize + h.oldSize))};
    if (checksum(h, {content.name, content.oldBytes, content.newBytes}) != h.checksum)
        return std::nullopt;
    return content;
}

bool isPartlyWritten(std::string_view page, std::string_view oldBytes, std::string_view newBytes) {
    if (page.size() < std::min(oldBytes.size(), newBytes.size()) ||
        page.size() > std::max(oldBytes.size(), newBytes.size()))
        return false;
    for (std::size_t i = 0; i < page.size(); ++i)
        if (!(i < newBytes.size() && page[i] == newBytes[i]) &&
            !(i < oldBytes.size() && page[i] == oldBytes[i]))
            return false;
    return true;
}
