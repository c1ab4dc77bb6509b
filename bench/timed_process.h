#pragma once

#include <string>
#include <vector>

struct TimedRun {
    double seconds = 0;       // wall-clock time from start to the end of the wait
    double userSeconds = 0;   // CPU time in the program itself
    double systemSeconds = 0; // CPU time in the kernel for it: copies, page faults, flushes
    long peakMemoryBytes = 0; // the process's largest resident set
    int exitStatus = 0;
};

// Runs the program (argv[0], looked up in PATH) with the benchmark's own standard streams
// and waits for it with wait4, whose figures belong to this one process alone. Throws
// std::runtime_error unless the program exits with status 0.
TimedRun runTimed(const std::vector<std::string>& argv);

// The same for a program that may fail on purpose: its exit status is given, not thrown,
// and its standard error goes to errorFile. Throws only when it cannot run or is killed.
TimedRun runTimedToEnd(const std::vector<std::string>& argv, const std::string& errorFile);
