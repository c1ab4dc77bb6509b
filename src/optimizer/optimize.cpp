#include "optimizer/optimize.h"

#include "base/nul_bytes.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/kept_text.h"
#include "optimizer/line_split.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"

OptimizedPage optimizePage(WorkList& list, std::string bytes, const OptimizeOptions& options) {
    std::vector<KeptRange> kept;
    if (options.keepRendering)
        kept = findKeptRanges(bytes);
    if (kept.empty()) {
        const std::string_view lineBreak = lineBreakFor(options.lineEnds, bytes, bytes);
        list.setText(std::move(bytes), lineBreak);
        applySteps(list, options);
        return {list.joinedText(), list.isAsLoaded()};
    }
    std::string text = withStandIns(bytes, kept);
    const std::string_view lineBreak = lineBreakFor(options.lineEnds, text, bytes);
    list.setText(std::move(text), lineBreak);
    applySteps(list, options);
    if (list.isAsLoaded()) {
        list.replaceJoinedText(std::move(bytes), true);
    } else {
        // The stand-in of a range kept to the page's end gets a line break in the joined
        // text that it loses again, so a page can come back as it was from a changed text.
        std::string page = withKeptRangesBack(list.joinedText(), bytes, kept, lineBreak);
        const bool asLoaded = page == bytes;
        list.replaceJoinedText(std::move(page), asLoaded);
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
                              std::string_view page) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "\r\n";
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Keep:
        break;
    }
    for (const std::string_view text : {outsideKept, page})
        if (const std::string_view found = firstLineBreak(text); !found.empty())
            return found;
    return "\n";
}
