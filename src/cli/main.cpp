#include "base/errors.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "platform/standard_streams.h"

#include <cstdio>

namespace {

// The help or the version on standard output; one that cannot be written (a full disk, a
// closed pipe) is a failure, as a report is.
int printed(const std::string& text) {
    try {
        writeStandardOutput(text);
        return 0;
    } catch (const EWriteError& error) {
        std::fprintf(stderr, "brisklet-cli: standard output: %s\n", error.cause().c_str());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    prepareProcess();
    try {
        const CliOptions options = parseCliOptions({argv + 1, argv + argc});
        if (options.help || options.version)
            return printed(options.help ? cliUsage() : "brisklet-cli " BRISKLET_VERSION "\n");
        return runCli(options);
    } catch (const UsageError& error) {
        if (*error.what() != '\0')
            std::fprintf(stderr, "brisklet-cli: %s\n", error.what());
        std::fputs("Try 'brisklet-cli --help'.\n", stderr);
        return 2;
    }
}
