#include "cli/cli_options.h"

#include <functional>
#include <map>

const char* const cliUsage =
    "Usage: brisklet-cli [OPTIONS] PATH...\n"
    "Makes HTML files smaller by rewriting them in place.\n"
    "\n"
    "A file PATH is optimized in place; a folder PATH stands for its files that match\n"
    "the mask; \"-\" reads standard input and writes the result to standard output.\n"
    "\n"
    "Clean-ups (trim, empty lines and comments are on unless turned off):\n"
    "      --no-trim       keep leading and trailing blanks of lines\n"
    "      --no-empty      keep empty lines\n"
    "      --no-comments   keep <!-- comments -->\n"
    "      --join-lines    remove all line breaks (the page becomes one line)\n"
    "Files:\n"
    "      --mask MASK     file-name mask for folders, pieces split at \";\" (default \"*.htm*\")\n"
    "  -r, --recursive     take the subfolders of folders too\n"
    "  -n, --dry-run       say what each file would become, write nothing\n"
    "  -q, --quiet         print nothing but errors\n"
    "      --help          show this help\n"
    "      --version       show the version\n"
    "  --                  every later argument is a PATH\n"
    "\n"
    "Exit status: 0 all went well, 1 a file failed, 2 wrong usage.\n";

namespace {

using Switch = std::function<void(CliOptions&)>;

const std::map<std::string, Switch>& switches() {
    static const std::map<std::string, Switch> table = {
        {"--no-trim", [](CliOptions& o) { o.optimize.trim = false; }},
        {"--no-empty", [](CliOptions& o) { o.optimize.emptyLines = false; }},
        {"--no-comments", [](CliOptions& o) { o.optimize.comments = false; }},
        {"--join-lines", [](CliOptions& o) { o.optimize.lineBreaks = true; }},
        {"-r", [](CliOptions& o) { o.recursive = true; }},
        {"--recursive", [](CliOptions& o) { o.recursive = true; }},
        {"-n", [](CliOptions& o) { o.dryRun = true; }},
        {"--dry-run", [](CliOptions& o) { o.dryRun = true; }},
        {"-q", [](CliOptions& o) { o.quiet = true; }},
        {"--quiet", [](CliOptions& o) { o.quiet = true; }},
        {"--help", [](CliOptions& o) { o.help = true; }},
        {"--version", [](CliOptions& o) { o.version = true; }},
    };
    return table;
}

} // namespace

CliOptions parseCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyPaths || argument == "-" || !argument.starts_with('-')) {
            options.paths.push_back(argument);
        } else if (argument == "--") {
            onlyPaths = true;
        } else if (argument == "--mask") {
            if (++i == arguments.size())
                throw UsageError("option --mask needs a value");
            options.mask = arguments[i];
        } else if (argument.starts_with("--mask=")) {
            options.mask = argument.substr(7);
        } else if (const auto found = switches().find(argument); found != switches().end()) {
            found->second(options);
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    if (options.paths.empty() && !options.help && !options.version)
        throw UsageError("no PATH given");
    return options;
}
