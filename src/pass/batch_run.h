#pragma once

#include "pass/optimization_pass.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

// The pass over a page listed in a folder when it is still there; gives whether it was. A
// listed file that went away since its folder was read is no error.
bool runPassIfPresent(WorkList& list, const PageLocation& page, const OptimizeOptions& options,
                      SaveBatch& saves, PassMode mode, const PassDone& whenDone = {});

// Runs runEntry for the entries 0 to count - 1 of a list, in order; the count is taken once,
// before the first entry. An error that runEntry raises ends the run and reaches the caller,
// unless onError is given: it then takes the error and the run goes on.
void runOverList(std::size_t count, const std::function<void(std::size_t)>& runEntry,
                 const std::function<void(const std::exception&)>& onError = {});
