/*
 * Turns a command line into CliOptions with GNU getopt_long and builds the help text. Both take
 * the clean-up options from the cleanUps() table, so a row there brings its option, its help line
 * and its handling. parseCliOptions fills an argv and lets getopt_long hand each option to take.
 * It then collects the remaining words as paths and refuses combinations that cannot run.
 * listedPaths splits a --files-from list on its own.
 */
#include "cli/cli_options.h"

#include "optimizer/steps.h"

#include <algorithm>
#include <getopt.h>
#include <span>

namespace {

// The options that turn a clean-up on or off come from the clean-ups' table; getopt_long
// gives back cleanUpOption + the row.
enum LongOnly {
    // Codes start at 256, past every byte value, so they never clash with the short options that
    // getopt_long returns as their characters. cleanUpOption comes last because the clean-up rows
    // take the codes from it upward.
    lineEnds = 256,
    onePass,
    bytes,
    mask,
    check,
    filesFrom,
    exclude,
    hidden,
    allowNoMatch,
    report,
    cleanUpOption
};

std::string cleanUpLines() {
    std::string lines;
    for (const CleanUp& cleanUp : cleanUps()) {
        std::string option = std::string("      --") + cleanUp.option;
        // Pads the option column to 22 characters and keeps at least two spaces. A 12-character
        // option becomes 22 wide, while a 21-character one grows to 23 and pushes its help to the
        // right.
        option.resize(std::max<std::size_t>(option.size() + 2, 22), ' ');
        lines += option + cleanUp.help + "\n";
        if (cleanUp.oldOption != nullptr)
            lines += std::string(22, ' ') + "(also --" + cleanUp.oldOption + ")\n";
    }
    return lines;
}

std::vector<option> longOptions() {
    std::vector<option> options = {
        {"line-ends", required_argument, nullptr, lineEnds},
        {"one-pass", no_argument, nullptr, onePass},
        {"bytes", no_argument, nullptr, bytes},
        {"mask", required_argument, nullptr, mask},
        {"check", no_argument, nullptr, check},
        {"files-from", required_argument, nullptr, filesFrom},
        {"exclude", required_argument, nullptr, exclude},
        {"hidden", no_argument, nullptr, hidden},
        {"allow-no-match", no_argument, nullptr, allowNoMatch},
        {"report", required_argument, nullptr, report},
        {"null", no_argument, nullptr, '0'},
        {"recursive", no_argument, nullptr, 'r'},
        {"dry-run", no_argument, nullptr, 'n'},
        {"quiet", no_argument, nullptr, 'q'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
    };
    // Each row gets the code cleanUpOption plus its index, and its old spelling gets the same
    // code. take cannot tell the two apart, so both set the same flag.
    const std::span<const CleanUp> table = cleanUps();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const int code = cleanUpOption + static_cast<int>(row);
        options.push_back({table[row].option, no_argument, nullptr, code});
        if (table[row].oldOption != nullptr)
            options.push_back({table[row].oldOption, no_argument, nullptr, code});
    }
    // getopt_long finds the end of the array by this all-zero entry.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// No short option takes a value, so the string holds no colon, and bundles such as -rnq work
// freely.
constexpr const char* shortOptions = "rnqhV0";

LineEnds lineEndsNamed(const std::string& name) {
    if (name == "keep")
        return LineEnds::Keep;
    if (name == "crlf")
        return LineEnds::CrLf;
    if (name == "lf")
        return LineEnds::Lf;
    throw UsageError("invalid value '" + name + "' for --line-ends (keep, crlf or lf)");
}

// Both names are checked, so a wrong value is refused rather than read as text.
bool isJsonReport(const std::string& name) {
    if (name == "json" || name == "text")
        return name == "json";
    throw UsageError("invalid value '" + name + "' for --report (text or json)");
}

// Applies one result of getopt_long. A repeated option overwrites the earlier value, except
// --exclude, whose patterns add up.
void take(CliOptions& options, int option) {
    switch (option) {
    case lineEnds:
        options.optimize.lineEnds = lineEndsNamed(optarg);
        break;
    case onePass:
        options.optimize.passes = Passes::One;
        break;
    case bytes:
        // Both defaults that CliOptions sets to keep the page as the browser shows it are cleared
        // together.
        options.optimize.keepRendering = false;
        options.optimize.finalBreakAsLoaded = false;
        break;
    case mask:
        options.mask = optarg;
        break;
    case check:
        options.check = true;
        break;
    case filesFrom:
        options.filesFrom = optarg;
        break;
    case exclude:
        options.excludes.emplace_back(optarg);
        break;
    case hidden:
        options.hidden = true;
        break;
    case allowNoMatch:
        options.allowNoMatch = true;
        break;
    case report:
        options.json = isJsonReport(optarg);
        break;
    case '0':
        options.nulEnds = true;
        break;
    case 'r':
        options.recursive = true;
        break;
    case 'n':
        options.dryRun = true;
        break;
    case 'q':
        options.quiet = true;
        break;
    case 'h':
        options.help = true;
        break;
    case 'V':
        options.version = true;
        break;
    case '?':
        // getopt_long has said what is wrong in its own words: an unknown or ambiguous
        // option, a value missing or not allowed.
        throw UsageError("");
    default:
        // Any other code is a clean-up row. The range check keeps a code outside the table from
        // indexing past its end.
        if (option >= cleanUpOption &&
            option < cleanUpOption + static_cast<int>(cleanUps().size())) {
            const CleanUp& cleanUp = cleanUps()[static_cast<std::size_t>(option - cleanUpOption)];
            // Through the row's pointer to member, sets the OptimizeOptions flag that the row
            // names to optionTurnsOn, so a row may switch its clean-up either on or off. The last
            // such option for a flag wins.
            options.optimize.*cleanUp.flag = cleanUp.optionTurnsOn;
        }
    }
}

} // namespace

// The clean-up lines and the default mask are spliced in, so the help follows the table and
// defaultMask.
std::string cliUsage() {
    return "Usage: brisklet-cli [OPTIONS] PATH...\n"
           "Makes HTML files smaller by rewriting them in place.\n"
           "\n"
           "A file PATH is optimized in place; a folder PATH stands for its files that match\n"
           "the mask; \"-\" reads standard input and writes the result to standard output.\n"
           "\n"
           "Clean-ups (trim, empty lines and comments are on unless turned off):\n" +
           cleanUpLines() +
           "      --bytes         clean up inside preformatted text, scripts, styles and\n"
           "                      conditional comments too, join lines with nothing\n"
           "                      between them and end the last line with a line break (by\n"
           "                      default those stay as they are and a space parts joined\n"
           "                      lines, so the page renders as before)\n"
           "      --one-pass      run the clean-ups once (by default they run again until\n"
           "                      the file stays as it is)\n"
           "      --line-ends=keep|crlf|lf  write each line break as the file's first one\n"
           "                      outside preformatted text (the default; else the first\n"
           "                      inside, LF when it has none), or every one, those inside\n"
           "                      too, as CR LF or as LF; a last line without a break keeps\n"
           "                      none (--bytes --one-pass --line-ends=crlf: the bytes the\n"
           "                      desktop program writes)\n"
           "Files:\n"
           "      --mask=MASK     file-name mask for folders, pieces split at \";\" (default\n"
           "                      \"" +
           std::string(defaultMask) +
           "\"); a file that several pieces match is taken once\n"
           "  -r, --recursive     take the subfolders of folders too\n"
           "      --exclude=PATTERN  pass over the files and folders of folders whose name,\n"
           "                      or path below PATH with \"/\", matches PATTERN (wildcards\n"
           "                      as in the mask; \"*\" also matches \"/\"); may be repeated\n"
           "      --hidden        take hidden files and folders (\".\" first) of folders too\n"
           "      --files-from=FILE  run on the paths in FILE (\"-\": standard input), one a\n"
           "                      line, or each ended by NUL with -0\n"
           "      --allow-no-match  a PATH that gives no file is no error\n"
           "Output:\n"
           "  -n, --dry-run       say what each file would become, write nothing\n"
           "      --check         write nothing; list the files that would change (exit\n"
           "                      status 1 if any would)\n"
           "  -0, --null          end each file's line with NUL, not a line break\n"
           "      --report=json   one JSON object a line on standard output for each file,\n"
           "                      then one for the run, instead of the lines\n"
           "  -q, --quiet         print nothing but errors\n"
           "  -h, --help          show this help\n"
           "  -V, --version       show the version\n"
           "  --                  every later argument is a PATH\n"
           "\n"
           "Names are escaped where they go to a terminal; to a pipe or a file, they are\n"
           "written as they are.\n"
           "Exit status: 0 all went well, 1 a file or folder failed or a PATH gave no file\n"
           "(with --check: a file would change), 2 wrong usage, such as a mask without a\n"
           "pattern (with --check: also a file that could not be checked).\n";
}

CliOptions parseCliOptions(const std::vector<std::string>& arguments) {
    // getopt_long skips argv[0], so a program name goes first. argv points into words, which must
    // stay alive while parsing goes on.
    std::vector<std::string> words = {"brisklet-cli"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    CliOptions options;
    // opterr 1 lets getopt_long print its own error before it returns '?'.
    optind = 0; // GNU: start afresh, as for a new command line
    opterr = 1;
    const std::vector<option> known = longOptions();
    int next = 0;
    while ((next = getopt_long(argc, argv.data(), shortOptions, known.data(), nullptr)) != -1)
        take(options, next);
    // GNU getopt_long permutes argv so that the words that are not options end up from optind on,
    // which is why paths and options may be mixed.
    for (int i = optind; i < argc; ++i)
        options.paths.emplace_back(argv[static_cast<std::size_t>(i)]);
    // --help and --version need no PATH, and a --files-from list may supply all of the paths.
    if (options.paths.empty() && options.filesFrom.empty() && !options.help && !options.version)
        throw UsageError("no PATH given");
    const bool readsStandardInput = std::ranges::count(options.paths, "-") > 0;
    if (readsStandardInput && options.filesFrom == "-")
        throw UsageError("--files-from=- and the PATH - cannot both read standard input");
    // The page that "-" gives goes to standard output, which the report's lines hold.
    if (readsStandardInput && options.json && !options.check)
        throw UsageError("--report=json and the PATH - cannot be used together (without --check)");
    if (options.check && options.dryRun)
        throw UsageError("--check and --dry-run cannot be used together");
    // A mask of empty pieces alone would take no file of any folder, and the run would say
    // that all went well.
    if (Mask(options.mask).empty())
        throw UsageError("invalid value '" + options.mask + "' for --mask (it holds no pattern)");
    return options;
}

// Example: the list a LF LF b LF gives the paths a and b. The empty piece between the breaks and
// the final break add nothing, and a last piece with no end after it still counts.
std::vector<std::string> listedPaths(const std::string& list, bool nulEnds) {
    const char end = nulEnds ? '\0' : '\n';
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t stop = list.find(end, start);
        if (stop == std::string::npos)
            stop = list.size();
        // A CR before a line break stays part of the path; only the end character is cut.
        std::string path = list.substr(start, stop - start);
        if (path == "-")
            path = "./-";
        if (!path.empty())
            paths.push_back(std::move(path));
        // Steps past the end character. When stop is the list's size, start passes it and the loop
        // ends.
        start = stop + 1;
    }
    return paths;
}
