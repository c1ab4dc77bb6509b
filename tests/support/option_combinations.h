#pragma once

#include "optimizer/optimize_options.h"

#include <string>
#include <vector>

// Every combination of the clean-ups, bytes or kept rendering, the passes and the line ends, for
// the tests that compare the optimizer with its reference. The final line break is kept as
// loaded where the rendering is kept, as the command line does.
std::vector<OptimizeOptions> allOptionCombinations();

// The options in one line, to say which combination a failure came from.
std::string describe(const OptimizeOptions& options);
