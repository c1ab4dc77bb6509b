#include "optimizer/optimize.h"

#include "optimizer/steps.h"
#include "optimizer/work_list.h"

std::string optimize(std::string bytes, const OptimizeOptions& options) {
    WorkList list;
    list.setText(std::move(bytes));
    applySteps(list, options);
    return list.takeJoinedText();
}
