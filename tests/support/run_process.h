#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1; // -1 when the process was killed by a signal
    int signal = 0;    // the signal that ended it, or 0
    long peakMemoryKib = 0;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (argv[0] is the program) and standard input,
// and waits for it. beforeExec runs in the child, before the program starts (limits,
// signal settings).
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::function<void()>& beforeExec = {});

// The command-line tool of this build with the given arguments.
ProcessResult runCliTool(const std::vector<std::string>& arguments, const std::string& input = {});
