#include "ui/view_text.h"

#include <algorithm>

namespace {

struct BreakCounts {
    std::size_t breaks = 0;
    std::size_t lone = 0; // lone CR or lone LF: each grows by one byte
};

bool isCrLf(std::string_view raw, std::size_t i) {
    return raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n';
}

// Counted first so that the text and the index are allocated once at their final size:
// growing them while converting would need three times the text for a moment.
BreakCounts countBreaks(std::string_view raw) {
    BreakCounts counts;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r' && raw[i] != '\n')
            continue;
        ++counts.breaks;
        if (isCrLf(raw, i))
            ++i;
        else
            ++counts.lone;
    }
    return counts;
}

} // namespace

ViewText ViewText::fromFileBytes(std::string_view raw) {
    const BreakCounts counts = countBreaks(raw);
    ViewText text;
    text.bytes_.reserve(raw.size() + counts.lone);
    text.starts_.reserve(counts.breaks + 1);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r' && raw[i] != '\n')
            continue;
        text.bytes_.append(raw.substr(runStart, i - runStart));
        text.bytes_.append("\r\n");
        text.starts_.push_back(text.bytes_.size());
        if (isCrLf(raw, i))
            ++i;
        runStart = i + 1;
    }
    text.bytes_.append(raw.substr(std::min(runStart, raw.size())));
    return text;
}

std::size_t ViewText::lineEnd(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] - 2 : bytes_.size();
}

std::size_t ViewText::lineOf(std::size_t pos) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}
