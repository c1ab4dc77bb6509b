#include "optimizer/kept_text.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr char standIn = '\0';

} // namespace

std::string withStandIns(std::string_view page, std::span<const KeptRange> kept) {
    std::string text;
    text.reserve(page.size());
    std::size_t copied = 0;
    for (const KeptRange& range : kept) {
        text.append(page, copied, range.begin - copied);
        text += standIn;
        copied = range.end;
    }
    text.append(page, copied);
    return text;
}

std::string withKeptRangesBack(std::string_view cleaned, std::string_view page,
                               std::span<const KeptRange> kept, std::string_view lineBreak) {
    if (!kept.empty() && kept.back().end == page.size() && cleaned.ends_with(lineBreak) &&
        cleaned.substr(0, cleaned.size() - lineBreak.size()).ends_with(standIn))
        cleaned.remove_suffix(lineBreak.size());
    std::string text;
    std::size_t keptSize = 0;
    for (const KeptRange& range : kept)
        keptSize += range.end - range.begin;
    text.reserve(cleaned.size() + keptSize);
    std::size_t copied = 0;
    for (const KeptRange& range : kept) {
        const void* found = std::memchr(cleaned.data() + copied, standIn, cleaned.size() - copied);
        if (found == nullptr)
            throw std::logic_error("a kept range went missing");
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - cleaned.data());
        text.append(cleaned, copied, at - copied);
        text.append(page, range.begin, range.end - range.begin);
        copied = at + 1;
    }
    if (cleaned.find(standIn, copied) != std::string_view::npos)
        throw std::logic_error("a kept range came back twice");
    text.append(cleaned, copied);
    return text;
}
