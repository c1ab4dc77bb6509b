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
    if (kept.empty()) {
        list.setText(std::move(bytes), lineBreak);
        applySteps(list, options);
        return {list.joinedText(), list.isAsLoaded()};
    }
    list.setText(withStandIns(bytes, kept), lineBreak);
    applySteps(list, options);
    if (list.isAsLoaded()) {
        list.replaceJoinedText(std::move(bytes), true);
    } else {
        // A range kept up to the page's end takes no line break after it: the page may come
        // back as it went in although its stand-ins' text gained one.
        std::string back = withKeptRangesBack(list.joinedText(), bytes, kept, lineBreak);
        const bool asLoaded = back == bytes;
        list.replaceJoinedText(std::move(back), asLoaded);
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
