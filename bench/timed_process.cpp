/*
 * Runs a program as a forked child and times it: wall-clock seconds from a steady clock around
 * fork and wait, and user and system CPU seconds and peak resident memory from wait4's resource
 * usage. runTimedToEnd returns the exit status and throws only when fork or wait4 fails or the
 * child dies by a signal; runTimed also throws on any nonzero status.
 */
#include "timed_process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

std::string commandLine(const std::vector<std::string>& argv) {
    std::string text;
    for (const std::string& argument : argv)
        text += (text.empty() ? "" : " ") + argument;
    return text;
}

} // namespace

TimedRun runTimedToEnd(const std::vector<std::string>& argv, const std::string& errorFile) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    TimedRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (child == 0) {
        if (!errorFile.empty()) {
            // In the child, standard error is replaced by the file; it exits with 126 when the
            // file cannot be opened or duplicated, and with 127 when execvp returns, which happens
            // only on failure.
            const int fd = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                _exit(126);
        }
        ::execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // A signal that interrupts the wait is retried, so the child is still reaped and its usage
    // read.
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("wait4: " + std::string(std::strerror(errno)));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.userSeconds = seconds(usage.ru_utime);
    run.systemSeconds = seconds(usage.ru_stime);
    // ru_maxrss is counted in kilobytes on Linux.
    run.peakMemoryBytes = usage.ru_maxrss * 1024L;
    if (WIFSIGNALED(status))
        throw std::runtime_error(commandLine(argv) + ": killed by signal " +
                                 std::to_string(WTERMSIG(status)));
    run.exitStatus = WEXITSTATUS(status);
    return run;
}

TimedRun runTimed(const std::vector<std::string>& argv) {
    const TimedRun run = runTimedToEnd(argv, {});
    if (run.exitStatus != 0)
        throw std::runtime_error(commandLine(argv) + ": exit status " +
                                 std::to_string(run.exitStatus));
    return run;
}
