#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Where a child's standard output and standard error go.
enum class ChildOutput {
    Captured,  // into the result, for a test to read
    Inherited, // to this process's own, where a benchmark shows what its programs print
};

// Every member has an initializer, so that a setup names only the members it sets.
struct ProcessSetup {
    std::string input{}; // the child's standard input, closed after it (at once when empty)
    ChildOutput output = ChildOutput::Captured;
    std::string outputFile{}; // when set, standard output is written to this file instead
    std::string errorFile{};  // when set, standard error is written to this file instead
    // Runs in the child before the program starts (limits, signal settings, another user).
    std::function<void()> beforeExec{};
};

struct ProcessResult {
    int exitCode = -1; // -1 when the process was killed by a signal
    int signal = 0;    // the signal that ended it, or 0
    long peakMemoryKib = 0;
    double seconds = 0;       // wall-clock time from the start to the end of the wait
    double userSeconds = 0;   // CPU time in the program itself
    double systemSeconds = 0; // CPU time in the kernel for it: copies, page faults, flushes
    std::string out;          // what it printed, when captured
    std::string err;

    long peakMemoryBytes() const { return peakMemoryKib * 1024L; }
};

// A program running in a child process: argv[0] is the program, looked up in PATH unless it
// holds a slash. Its figures come from wait4, so they belong to this one process alone.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, ProcessSetup setup = {});
    // One that was never waited for is killed, so that no test leaves a program running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void kill(int signal) const;
    // Feeds the input, reads what is captured, and waits for the end.
    ProcessResult wait();

  private:
    pid_t pid_ = -1;
    int input_ = -1; // this process's ends of the child's pipes, or -1
    int output_ = -1;
    int error_ = -1;
    std::string inputBytes_;
    std::chrono::steady_clock::time_point start_;
};

ProcessResult runProcess(const std::vector<std::string>& argv, ProcessSetup setup = {});

// The command and how it ended, for an error message: "cp -r a b: exit status 1".
std::string endOf(const std::vector<std::string>& argv, const ProcessResult& result);

// For a program that must succeed: throws std::runtime_error, saying endOf, unless it exits
// with status 0.
ProcessResult runSuccessfully(const std::vector<std::string>& argv, ProcessSetup setup = {});
