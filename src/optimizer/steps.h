#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

void trimStep(WorkList& list);
// Drops the lines that are empty or hold only blank bytes; with trimmed set the lines
// have already lost their blank ends, so only empty lines are looked for.
void emptyLineStep(WorkList& list, bool trimmed);
void commentStep(WorkList& list);
void lineBreakStep(WorkList& list);

// The ticked steps in their fixed order: trim, empty lines, comments, line breaks.
void applySteps(WorkList& list, const OptimizeOptions& options);
