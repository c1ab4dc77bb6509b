#include "support/cli_tool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The Windows tool joins a folder and a name with a backslash; the cases write slashes.
void withSlashes(std::string& text) {
    std::replace(text.begin(), text.end(), '\\', '/');
}

} // namespace

// BRISKLET_CLI in the environment names another build of the tool to check with the same
// cases (the Windows one), and BRISKLET_CLI_RUNNER what starts it (scripts/wine-run).
ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input) {
    return runCliTool(arguments, ProcessSetup{.input = input});
}

ProcessResult runCliTool(const std::vector<std::string>& arguments, ProcessSetup setup) {
    std::vector<std::string> argv;
    if (const char* runner = std::getenv("BRISKLET_CLI_RUNNER"))
        argv.emplace_back(runner);
    const char* other = std::getenv("BRISKLET_CLI");
    argv.emplace_back(other != nullptr ? other : BRISKLET_CLI);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessResult result = runProcess(argv, std::move(setup));
    if (other != nullptr) {
        withSlashes(result.out);
        withSlashes(result.err);
    }
    return result;
}
