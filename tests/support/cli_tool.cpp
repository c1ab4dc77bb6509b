#include "support/cli_tool.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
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

ProcessResult runCliToolOnTerminal(const std::vector<std::string>& arguments) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const std::string side = ::ptsname(terminal);
    // Held open here as well, so that the terminal's bytes can be read after the tool ends.
    const int held = ::open(side.c_str(), O_RDWR | O_NOCTTY);
    termios mode{};
    ::tcgetattr(held, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(held, TCSANOW, &mode);
    ProcessResult result = runCliTool(arguments, ProcessSetup{.outputFile = side});
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(got));
    ::close(held);
    ::close(terminal);
    return result;
}
