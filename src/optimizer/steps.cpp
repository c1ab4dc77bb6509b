#include "optimizer/steps.h"

#include "optimizer/blank_bytes.h"
#include "optimizer/text_edits.h"

void trimStep(WorkList& list) {
    const std::size_t count = list.count();
    for (std::size_t i = 0; i < count; ++i)
        list.replace(i, trimBlankBytes(list.line(i)));
}

void emptyLineStep(WorkList& list, bool trimmed) {
    if (trimmed)
        list.removeIf([](std::string_view line) { return line.empty(); });
    else
        list.removeIf(isBlankLine);
}

void commentStep(WorkList& list) {
    list.editJoinedText(removeComments);
}

void lineBreakStep(WorkList& list) {
    list.editJoinedText(removeCrLfPairs);
}

void applySteps(WorkList& list, const OptimizeOptions& options) {
    if (options.trim)
        trimStep(list);
    if (options.emptyLines)
        emptyLineStep(list, options.trim);
    if (options.comments)
        commentStep(list);
    if (options.lineBreaks)
        lineBreakStep(list);
}
