#include "optimizer/optimize.h"

#include "base/nul_bytes.h"
#include "optimizer/join_in_place.h"
#include "optimizer/kept_ranges.h"
#include "optimizer/kept_text.h"
#include "optimizer/line_split.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"

#include <functional>

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool endsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// A browser reads CR LF, a lone CR and LF alike, so where it is asked for one kind of line
// break, the kept ranges' own breaks are written so too: before the ranges are looked for,
// which a line break of either kind ends alike. A last line without a break keeps none.
// Says whether a break changed.
bool convertLineBreaks(std::string& page, const OptimizeOptions& options) {
    if (!options.keepRendering || options.lineEnds == LineEnds::Keep)
        return false;
    return !joinLinesInPlace(page, false, false, lineBreakFor(options.lineEnds, {}, {}), false);
}

} // namespace

OptimizedPage optimizePage(WorkList& list, std::string bytes, const OptimizeOptions& options) {
    // A browser takes a UTF-8 byte-order mark for the page's encoding, not for its text: the
    // clean-ups see the page behind it, whose first line's blanks are then leading blanks.
    const bool markSetAside = options.keepRendering && bytes.starts_with(byteOrderMark);
    if (markSetAside)
        bytes.erase(0, byteOrderMark.size());
    const bool breaksConverted = convertLineBreaks(bytes, options);
    // The clean-ups see a last line without a break ended like the others, and the break
    // the join writes after it goes again at the end.
    const bool lastLineOpen =
        options.finalBreakAsLoaded && !bytes.empty() && !endsWithLineBreak(bytes);
    std::vector<KeptRange> kept;
    if (options.keepRendering)
        kept = findKeptRanges(bytes);
    // The join ends the page with a line break that a range kept to the page's end loses
    // again, so such a page can come back as it was from a text the list counts as changed;
    // the page itself is cleaned where it lies, so its fingerprint is what is left to compare.
    const bool keptToTheEnd = !lastLineOpen && !kept.empty() && kept.back().end == bytes.size();
    const std::size_t fingerprint = keptToTheEnd ? std::hash<std::string_view>{}(bytes) : 0;
    const std::string keptText = takeKeptText(bytes, kept);
    const std::string_view lineBreak = lineBreakFor(options.lineEnds, bytes, keptText);
    if (lastLineOpen)
        bytes += lineBreak;
    const std::size_t pageSize = bytes.size();
    list.setText(std::move(bytes), lineBreak);
    applySteps(list, options);
    if (!kept.empty() || lastLineOpen || markSetAside) {
        bool asLoaded = list.isAsLoaded();
        std::string text = list.takeJoinedText();
        if (!kept.empty())
            putKeptTextBack(text, keptText, kept, pageSize, lineBreak);
        if (!asLoaded && keptToTheEnd && text.size() == pageSize)
            asLoaded = std::hash<std::string_view>{}(text) == fingerprint;
        if (lastLineOpen && text.ends_with(lineBreak))
            text.resize(text.size() - lineBreak.size());
        if (markSetAside)
            text.insert(0, byteOrderMark);
        list.replaceJoinedText(std::move(text), asLoaded);
    }
    // Blanks or lines in front of the bytes of a mark that stood further in, as text, can
    // go and leave them at the page's start, where a browser takes them for the mark: a
    // settling run then cleans the page behind it as well. The page has changed.
    if (options.keepRendering && options.passes == Passes::UntilSettled && !markSetAside &&
        list.joinedText().starts_with(byteOrderMark)) {
        optimizePage(list, list.takeJoinedText(), options);
        return {list.joinedText(), false};
    }
    return {list.joinedText(), list.isAsLoaded() && !breaksConverted};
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
