#pragma once

#include "cli/cli_options.h"

// Runs the passes the options ask for; gives the exit status (0, or 1 if a file failed).
int runCli(const CliOptions& options);
