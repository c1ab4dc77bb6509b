#pragma once

#include "support/run_process.h"

#include <stdexcept>
#include <string>
#include <vector>

// The programs a benchmark times print where the benchmark prints, so that their lines
// stand among its own.

// Throws std::runtime_error unless the program exits with status 0.
inline ProcessResult runTimed(const std::vector<std::string>& argv) {
    return runSuccessfully(argv, {.output = ChildOutput::Inherited});
}

// For a program that may fail on purpose: its exit status is given, not thrown, and its
// standard error goes to errorFile. Throws only when it cannot be run or is killed.
inline ProcessResult runTimedToEnd(const std::vector<std::string>& argv,
                                   const std::string& errorFile) {
    ProcessResult run =
        runProcess(argv, {.output = ChildOutput::Inherited, .errorFile = errorFile});
    if (run.signal != 0)
        throw std::runtime_error(endOf(argv, run));
    return run;
}
