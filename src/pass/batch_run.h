#pragma once

#include "pass/optimization_pass.h"

// The pass over a page listed in a folder when it is still there; gives whether it was. A
// listed file that went away since its folder was read is no error.
bool runPassIfPresent(WorkList& list, const PageLocation& page, const OptimizeOptions& options,
                      SaveBatch& saves, Settling settling, const PassDone& whenDone = {});
