#include "support/run_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

void makePipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
}

// Feeds the input and drains both outputs at once, so that no pipe fills up and stalls.
void exchange(int in, int out, int err, const std::string& input, ProcessResult& result) {
    std::size_t fed = 0;
    if (input.empty()) {
        ::close(in);
        in = -1;
    }
    while (out >= 0 || err >= 0) {
        pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        if (in >= 0 && fds[0].revents) {
            const ssize_t put = ::write(in, input.data() + fed, input.size() - fed);
            if (put > 0)
                fed += static_cast<std::size_t>(put);
            if (put <= 0 || fed == input.size()) {
                ::close(in);
                in = -1;
            }
        }
        for (auto [fd, target, index] :
             {std::tuple{&out, &result.out, 1}, {&err, &result.err, 2}}) {
            if (*fd < 0 || !fds[index].revents)
                continue;
            char buffer[65536];
            const ssize_t got = ::read(*fd, buffer, sizeof buffer);
            if (got > 0)
                target->append(buffer, static_cast<std::size_t>(got));
            else {
                ::close(*fd);
                *fd = -1;
            }
        }
    }
    if (in >= 0)
        ::close(in);
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::function<void()>& beforeExec) {
    int in[2], out[2], err[2];
    makePipe(in);
    makePipe(out);
    makePipe(err);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (beforeExec)
            beforeExec();
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ProcessResult result;
    std::signal(SIGPIPE, SIG_IGN);
    exchange(in[1], out[0], err[0], input, result);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakMemoryKib = usage.ru_maxrss;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<std::string> argv{BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, input);
}
