#pragma once

#include "support/run_process.h"

#include <string>
#include <vector>

// The command-line tool of this build with the given arguments and standard input.
ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input = {});
// The same with more of the child's setup, such as where its standard output goes.
ProcessResult runCliTool(const std::vector<std::string>& arguments, ProcessSetup setup);
