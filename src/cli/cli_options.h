#pragma once

#include "optimizer/optimize_options.h"

#include <stdexcept>
#include <string>
#include <vector>

struct CliOptions {
    OptimizeOptions optimize;
    std::string mask = "*.htm*";
    bool recursive = false;
    bool dryRun = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> paths;
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the command line (without the program name). Throws UsageError.
CliOptions parseCliOptions(const std::vector<std::string>& arguments);

extern const char* const cliUsage;
