#include "optimizer/optimize.h"

#include "optimizer/steps.h"
#include "optimizer/text_edits.h"
#include "optimizer/work_list.h"

std::string optimize(std::string bytes, const OptimizeOptions& options) {
    WorkList list;
    list.setText(std::move(bytes));
    applySteps(list, options);
    std::string text = list.takeJoinedText();
    if (options.lineEnds == LineEnds::Lf)
        crLfToLf(text);
    return text;
}
