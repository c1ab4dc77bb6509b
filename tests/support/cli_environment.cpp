/*
 * Starts the command-line tool as a child process with a changed environment, either directly or
 * under strace, which kills it or fails one system call at a chosen point. withEnvironment turns
 * the variable list into a setup that the child runs before exec. Each runner appends ASAN_OPTIONS
 * to a copy of the list and hands both to runProcess. runCliToolKilledAt and runCliToolFailingAt
 * only build strace's inject expression and share runCliToolInjected.
 */
#include "support/cli_environment.h"

#include <cstdlib>

ProcessSetup withEnvironment(const Environment& environment) {
    // The list is captured by value, so the lambda still holds it when it runs after this function
    // has returned.
    return {.beforeExec = [environment] {
        // Entries are applied in list order with overwrite on, so a later entry for the same name
        // wins: the ASAN_OPTIONS entry the runners append overrides any the caller gave.
        for (const auto& [name, value] : environment) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
    }};
}

ProcessResult runCliToolIn(const Environment& environment,
                           const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A sanitizer build's leak check cannot run under ptrace and would fail every run.
    Environment traced = environment;
    traced.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    return runProcess(argv, withEnvironment(traced));
}

namespace {

ProcessResult runCliToolInjected(const std::string& systemCall, const std::string& injection,
                                 const Environment& environment,
                                 const std::vector<std::string>& arguments,
                                 const std::string& user) {
    // strace follows forks (-f), writes no messages of its own (-qq, -o /dev/null), and traces and
    // injects only the one system call, so the tool's own output is left as it would be.
    std::vector<std::string> argv = {"strace",
                                     "-f",
                                     "-qq",
                                     "-o",
                                     "/dev/null",
                                     "-e",
                                     "trace=" + systemCall,
                                     "-e",
                                     "inject=" + systemCall + ":" + injection,
                                     BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The -u option and the user go right after "strace", among its options and before the tool's
    // path, so the tool runs as that user.
    if (!user.empty())
        argv.insert(argv.begin() + 1, {std::string("-u"), user});
    // A sanitizer build's leak check cannot run under ptrace and would fail every run.
    Environment traced = environment;
    traced.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    return runProcess(argv, withEnvironment(traced));
}

} // namespace

ProcessResult runCliToolKilledAt(const std::string& systemCall, int nth,
                                 const Environment& environment,
                                 const std::vector<std::string>& arguments,
                                 const std::string& user) {
    // For example, "write" with nth 3 gives inject=write:signal=SIGKILL:when=3.
    return runCliToolInjected(systemCall, "signal=SIGKILL:when=" + std::to_string(nth), environment,
                              arguments, user);
}

ProcessResult runCliToolFailingAt(const std::string& systemCall, int nth, const std::string& error,
                                  const Environment& environment,
                                  const std::vector<std::string>& arguments) {
    return runCliToolInjected(systemCall, "error=" + error + ":when=" + std::to_string(nth),
                              environment, arguments, {});
}

bool haveStrace() {
    // Only an exit code of 0 from strace -V counts as strace being there.
    return runProcess({"strace", "-V"}).exitCode == 0;
}
