#pragma once

#include "optimizer/optimize_options.h"

#include <string>
#include <string_view>

// The optimization of one page in memory: the bytes are split into lines, the ticked
// steps run, and the lines come back joined, each followed by the line break the options
// give for the page. Throws ENulByteError, naming no file, when the bytes hold a NUL byte:
// they are not a page.
std::string optimize(std::string bytes, const OptimizeOptions& options);

// The line break the lines of page are written with: "\r\n", "\n", or the page's own first
// one ("\r\n", "\n" or a lone "\r") when it is kept; a page without a line break keeps "\n".
std::string_view lineBreakFor(LineEnds lineEnds, std::string_view page);
