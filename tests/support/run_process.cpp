/*
 * Starts a program in a forked child and talks to it through pipes for its standard streams. The
 * ChildProcess constructor opens the pipes and forks; in the child, becomeProgram wires the
 * streams and execs, while the parent keeps only its own pipe ends. wait() runs exchange over
 * those ends until all three close, then reaps the child with wait4 for its status and resource
 * figures. runProcess and runSuccessfully do construction and wait in one call; a child never
 * waited for is killed and reaped by the destructor.
 */
#include "support/run_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

// Reads errno when called, so it must be built right after the failing call.
std::runtime_error systemError(const char* call) {
    return std::runtime_error(std::string(call) + ": " + std::strerror(errno));
}

// Closes only a valid end and then marks it -1, so a second call does nothing and the loops in
// exchange can test for >= 0.
void closeEnd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pipe for one of the child's standard streams. Both ends close on exec, so that no
// other child started meanwhile holds them open; the ends not taken close with it.
class Pipe {
  public:
    Pipe() = default; // none: the stream is not the concern of this process
    static Pipe open() {
        Pipe pipe;
        if (::pipe2(pipe.ends_.data(), O_CLOEXEC) != 0)
            throw systemError("pipe2");
        return pipe;
    }
    // Closes whatever ends were not taken; after the fork this is what shuts the parent's copies
    // of the child's ends, so the parent's reads see end of file once the child exits.
    ~Pipe() {
        closeEnd(ends_[0]);
        closeEnd(ends_[1]);
    }
    // The moved-from pipe is left with -1 ends, so its destructor closes nothing.
    Pipe(Pipe&& other) noexcept : ends_(std::exchange(other.ends_, {-1, -1})) {}
    Pipe& operator=(Pipe&&) = delete;

    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    // Hands the end to the caller and forgets it, so the destructor no longer closes it.
    int takeReadEnd() { return std::exchange(ends_[0], -1); }
    int takeWriteEnd() { return std::exchange(ends_[1], -1); }

  private:
    std::array<int, 2> ends_{-1, -1};
};

// In the child, between fork and exec: the streams in place, then the program.
[[noreturn]] void becomeProgram(const std::vector<char*>& arguments, const ProcessSetup& setup,
                                const Pipe& input, const Pipe& output, const Pipe& error) {
    ::dup2(input.readEnd(), STDIN_FILENO);
    // A default Pipe holds -1, so the stream is left as inherited from this process; dup2 clears
    // close-on-exec on the copy, so the stream outlives the exec while the pipe ends do not.
    if (output.writeEnd() >= 0)
        ::dup2(output.writeEnd(), STDOUT_FILENO);
    if (error.writeEnd() >= 0)
        ::dup2(error.writeEnd(), STDERR_FILENO);
    // Files come after the pipes, but the constructor opens no pipe for a stream that has a file;
    // failing to open a file ends the child with status 126.
    for (const auto& [file, stream] :
         {std::pair{&setup.outputFile, STDOUT_FILENO}, {&setup.errorFile, STDERR_FILENO}}) {
        if (file->empty())
            continue;
        const int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::dup2(fd, stream) < 0)
            ::_exit(126);
    }
    // Runs with the streams already in place; if execvp returns, it failed and the child ends with
    // status 127.
    if (setup.beforeExec)
        setup.beforeExec();
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
}

// Feeds the input and drains both outputs at once, so that no pipe fills up and stalls.
void exchange(int& in, int& out, int& err, const std::string& input, ProcessResult& result) {
    // The number of input bytes written so far; partial writes advance it.
    std::size_t fed = 0;
    if (input.empty())
        closeEnd(in);
    else // a child that ends before it read all its input must not end this process too
        std::signal(SIGPIPE, SIG_IGN);
    while (out >= 0 || err >= 0 || in >= 0) {
        // poll skips entries whose descriptor is negative, so ends already closed are not watched;
        // -1 waits without a time limit.
        pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            throw systemError("poll");
        // revents also reports a closed reader; the write then fails, and any failure closes the
        // input end just as a complete feed does.
        if (in >= 0 && fds[0].revents) {
            const ssize_t put = ::write(in, input.data() + fed, input.size() - fed);
            if (put > 0)
                fed += static_cast<std::size_t>(put);
            if (put <= 0 || fed == input.size())
                closeEnd(in);
        }
        // Index 1 and 2 match the out and err slots of fds.
        for (auto [fd, target, index] :
             {std::tuple{&out, &result.out, 1}, {&err, &result.err, 2}}) {
            if (*fd < 0 || !fds[index].revents)
                continue;
            char buffer[65536];
            // A read of 0 is end of file once the child closed the stream; it and any error close
            // that end, which ends the loop once all three are closed.
            const ssize_t got = ::read(*fd, buffer, sizeof buffer);
            if (got > 0)
                target->append(buffer, static_cast<std::size_t>(got));
            else
                closeEnd(*fd);
        }
    }
}

// For example, 2 s and 500000 us give 2.5.
double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, ProcessSetup setup)
    : inputBytes_(std::move(setup.input)) {
    const bool captured = setup.output == ChildOutput::Captured;
    Pipe input = Pipe::open();
    // Only a captured stream without a file gets a pipe: with Inherited, the child writes to this
    // process's own output.
    Pipe output = captured && setup.outputFile.empty() ? Pipe::open() : Pipe();
    Pipe error = captured && setup.errorFile.empty() ? Pipe::open() : Pipe();
    // Made before the fork: a child of a process with other threads should only exec.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // execvp needs the array to end in a null pointer; the pointers borrow argv's strings.
    arguments.push_back(nullptr);

    // Taken before the fork, so seconds counts the fork as well.
    start_ = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ < 0)
        throw systemError("fork");
    if (pid_ == 0)
        becomeProgram(arguments, setup, input, output, error);
    // The parent keeps its ends; the other ends close as the Pipe objects leave scope.
    input_ = input.takeWriteEnd();
    output_ = output.takeReadEnd();
    error_ = error.takeReadEnd();
}

// Closing the pipes first unblocks a child stuck on them; the kill and reap happen only when
// wait() has not already reaped, with waitpid retried when interrupted.
ChildProcess::~ChildProcess() {
    closeEnd(input_);
    closeEnd(output_);
    closeEnd(error_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void ChildProcess::kill(int signal) const {
    ::kill(pid_, signal);
}

ProcessResult ChildProcess::wait() {
    ProcessResult result;
    // Draining before reaping keeps a child that fills its pipe from blocking forever.
    exchange(input_, output_, error_, inputBytes_, result);
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw systemError("wait4");
    }
    // Reaped: the destructor must no longer kill it.
    pid_ = -1;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    result.userSeconds = seconds(usage.ru_utime);
    result.systemSeconds = seconds(usage.ru_stime);
    // On Linux ru_maxrss is given in kibibytes.
    result.peakMemoryKib = usage.ru_maxrss;
    // A child ended by a signal keeps exitCode -1; one that exited keeps signal 0.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

ProcessResult runProcess(const std::vector<std::string>& argv, ProcessSetup setup) {
    return ChildProcess(argv, std::move(setup)).wait();
}

// Joins the arguments with single spaces, e.g. {"sleep", "5"} ended by signal 9 gives "sleep 5:
// killed by signal 9".
std::string endOf(const std::vector<std::string>& argv, const ProcessResult& result) {
    std::string text;
    for (const std::string& argument : argv)
        text += (text.empty() ? "" : " ") + argument;
    return text + (result.signal != 0 ? ": killed by signal " + std::to_string(result.signal)
                                      : ": exit status " + std::to_string(result.exitCode));
}

ProcessResult runSuccessfully(const std::vector<std::string>& argv, ProcessSetup setup) {
    ProcessResult result = runProcess(argv, std::move(setup));
    // A killed child has exitCode -1, so it throws as well.
    if (result.exitCode != 0)
        throw std::runtime_error(endOf(argv, result));
    return result;
}
