#include "optimizer/optimize.h"

#include "optimizer/line_split.h"
#include "optimizer/steps.h"
#include "optimizer/work_list.h"

std::string optimize(std::string bytes, const OptimizeOptions& options) {
    const std::string_view lineBreak = lineBreakFor(options.lineEnds, bytes);
    WorkList list;
    list.setText(std::move(bytes), lineBreak);
    applySteps(list, options);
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
