#include "support/cli_tool.h"

ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string> argv{BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, {.input = input});
}
