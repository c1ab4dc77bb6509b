#pragma once

#include "optimizer/optimize_options.h"

#include <string>

// The optimization of one page in memory: the bytes are split into lines, the ticked
// steps run, and the lines come back joined, each followed by CR LF (or LF, as the options
// say). Throws ENulByteError, naming no file, when the bytes hold a NUL byte: they are
// not a page.
std::string optimize(std::string bytes, const OptimizeOptions& options);
