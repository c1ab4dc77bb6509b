#include "optimizer/optimize.h"

#include "base/nul_bytes.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/kept_text.h"
#include "optimizer/line_split.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"

OptimizedPage optimizePage(WorkList& list, std::string bytes, const OptimizeOptions& options) {
    const std::string_view lineBreak = lineBreakFor(options.lineEnds, bytes);
    std::vector<KeptRange> kept;
    if (options.keepRendering)
        kept = findKeptRanges(bytes);
    const std::size_t pageSize = bytes.size();
    const std::string keptText = takeKeptText(bytes, kept);
    list.setText(std::move(bytes), lineBreak);
    applySteps(list, options);
    if (!kept.empty()) {
        const bool asLoaded = list.isAsLoaded();
        std::string text = list.takeJoinedText();
        putKeptTextBack(text, keptText, kept, pageSize, lineBreak);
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

std::string_view lineBreakFor(LineEnds lineEnds, std::string_view page) {
    switch (lineEnds) {
    case LineEnds::CrLf:
        return "\r\n";
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Keep:
        break;
    }
    const char* const end = page.data() + page.size();
    const char* const found = findLineBreak(page.data(), end);
    if (found == end || *found == '\n')
        return "\n";
    return found + 1 != end && found[1] == '\n' ? "\r\n" : "\r";
}
