#include "optimizer/optimize.h"

#include "base/nul_bytes.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/kept_text.h"
#include "optimizer/line_split.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"

#include <functional>

OptimizedPage optimizePage(WorkList& list, std::string bytes, const OptimizeOptions& options) {
    std::vector<KeptRange> kept;
    if (options.keepRendering)
        kept = findKeptRanges(bytes);
    const std::size_t pageSize = bytes.size();
    // The join ends the page with a line break that a range kept to the page's end loses
    // again, so such a page can come back as it was from a text the list counts as changed;
    // the page itself is cleaned where it lies, so its fingerprint is what is left to compare.
    const bool keptToTheEnd = !kept.empty() && kept.back().end == pageSize;
    const std::size_t fingerprint = keptToTheEnd ? std::hash<std::string_view>{}(bytes) : 0;
    const std::string keptText = takeKeptText(bytes, kept);
    const std::string_view lineBreak = lineBreakFor(options.lineEnds, bytes, keptText);
    list.setText(std::move(bytes), lineBreak);
    applySteps(list, options);
    if (!kept.empty()) {
        bool asLoaded = list.isAsLoaded();
        std::string text = list.takeJoinedText();
        putKeptTextBack(text, keptText, kept, pageSize, lineBreak);
        if (!asLoaded && keptToTheEnd && text.size() == pageSize)
            asLoaded = std::hash<std::string_view>{}(text) == fingerprint;
        list.replaceJoinedText(std::move(text), asLoaded);
    }
    return {list.joinedText(), list.isAsLoaded()};
}

std::string optimize(std::string bytes, const OptimizeOptions& options) {
    refuseNulBytes(bytes, {});
    WorkList list;
    optimizePage(list, std::move(bytes), options);
    return list.takeJoinedText();
}

namespace {

// The first line break of text, or an empty view when it has none.
std::string_view firstLineBreak(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* const found = findLineBreak(text.data(), end);
    if (found == end)
        return {};
    if (*found == '\n')
        return "\n";
    return found + 1 != end && found[1] == '\n' ? "\r\n" : "\r";
}

} // namespace

std::string_view lineBreakFor(LineEnds lineEnds, std::string_view outsideKept,
                              std::string_view keptText) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "\r\n";
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Keep:
        break;
    }
    for (const std::string_view text : {outsideKept, keptText})
        if (const std::string_view found = firstLineBreak(text); !found.empty())
            return found;
    return "\n";
}
