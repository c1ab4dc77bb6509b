#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

void trimStep(WorkList& list);
// Drops the lines that are empty or hold only blank bytes. After the trim step a blank
// line has already become empty, so one rule serves with and without it.
void emptyLineStep(WorkList& list);
void commentStep(WorkList& list);
void lineBreakStep(WorkList& list);

// The ticked steps in their fixed order: trim, empty lines, comments, line breaks.
void applySteps(WorkList& list, const OptimizeOptions& options);
