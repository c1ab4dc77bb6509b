#pragma once

#include "optimizer/optimization_pass.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

// The pass over the file at path when a file exists there. A listed file that went away
// since its folder was read is no error: it gives nothing.
std::optional<PassSizes> runPassIfPresent(WorkList& list, const std::string& path,
                                          const OptimizeOptions& options, PassMode mode);

// Runs runEntry for the entries 0 to count - 1 of a list, in order; the count is taken once,
// before the first entry. An error that runEntry raises ends the run and reaches the caller,
// unless onError is given: it then takes the error and the run goes on.
void runOverList(std::size_t count, const std::function<void(std::size_t)>& runEntry,
                 const std::function<void(const std::exception&)>& onError = {});
