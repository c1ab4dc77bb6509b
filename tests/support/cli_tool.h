#pragma once

#include "support/run_process.h"

#include <string>
#include <vector>

// The command-line tool of this build with the given arguments and standard input.
ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input = {});
