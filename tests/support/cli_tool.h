#pragma once

#include "optimizer/optimize_options.h"
#include "support/run_process.h"

#include <string>
#include <vector>

// What the command-line tool runs when no option says otherwise: the clean-ups around the
// page's kept ranges until the page stays as it is, each line break written as the page's
// first one, and a line break after the last line only when the page had one.
inline constexpr OptimizeOptions cliDefaults{.keepRendering = true,
                                             .finalBreakAsLoaded = true,
                                             .lineEnds = LineEnds::Keep,
                                             .passes = Passes::UntilSettled};

// The command-line tool of this build with the given arguments and standard input.
ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input = {});
// The same with more of the child's setup, such as where its standard output goes.
ProcessResult runCliTool(const std::vector<std::string>& arguments, ProcessSetup setup);

// The same with standard output on a terminal (a pseudo-terminal in raw mode, so that its
// bytes arrive as written): out holds what reached it.
ProcessResult runCliToolOnTerminal(const std::vector<std::string>& arguments);
