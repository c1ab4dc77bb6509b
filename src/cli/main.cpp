#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "platform/standard_streams.h"

#include <cstdio>

int main(int argc, char** argv) {
    prepareProcess();
    try {
        const CliOptions options = parseCliOptions({argv + 1, argv + argc});
        if (options.help) {
            std::fputs(cliUsage().c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::puts("brisklet-cli " BRISKLET_VERSION);
            return 0;
        }
        return runCli(options);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "brisklet-cli: %s\nTry 'brisklet-cli --help'.\n", error.what());
        return 2;
    }
}
