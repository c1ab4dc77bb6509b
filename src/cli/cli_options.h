#pragma once

#include "optimizer/optimize_options.h"
#include "platform/file_mask.h"

#include <stdexcept>
#include <string>
#include <vector>

// The command line's own defaults: a run keeps what the browser shows, settles each page
// and keeps its line breaks, the last one's absence too, so that a check right after it
// finds nothing to change and a diff shows only what changed.
struct CliOptions {
    OptimizeOptions optimize{.keepRendering = true,
                             .finalBreakAsLoaded = true,
                             .lineEnds = LineEnds::Keep,
                             .passes = Passes::UntilSettled};
    std::string mask{defaultMask};
    bool recursive = false;
    bool dryRun = false;
    bool check = false; // write nothing, list the pages that would change
    bool quiet = false;
    bool nulEnds = false;      // -0: names end with NUL, in the lists written and read
    bool json = false;         // --report=json: one JSON object a line on standard output
    bool hidden = false;       // take hidden files and folders of folders too
    bool allowNoMatch = false; // a PATH that gives no file is no error
    std::string filesFrom;     // a file of paths to run on, "-" standard input; empty: none
    std::vector<std::string> excludes;
    bool help = false;
    bool version = false;
    std::vector<std::string> paths;
};

// The paths of a --files-from list: one a line, or each ended by NUL; empty entries are
// no paths. A listed "-" is the file of that name, not standard input.
std::vector<std::string> listedPaths(const std::string& list, bool nulEnds);

// A command line that cannot be run; what() says why in one line, or is empty when
// getopt_long has said it already.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the command line (without the program name) as GNU tools do: short options may be
// bundled (-rn), long ones take their value as --mask=M or --mask M, options and paths may
// come in any order, and "--" makes every later argument a path. Throws UsageError.
CliOptions parseCliOptions(const std::vector<std::string>& arguments);

// The usage that --help shows.
std::string cliUsage();
