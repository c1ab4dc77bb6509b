#pragma once

#include "support/run_process.h"

#include <string>
#include <utility>
#include <vector>

// Variables of the environment for one run of the tool; an empty value removes the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

// A child's setup that changes its environment as given.
ProcessSetup withEnvironment(const Environment& environment);

// The command-line tool of this build, run with the environment changed as given.
ProcessResult runCliToolIn(const Environment& environment,
                           const std::vector<std::string>& arguments);

// The same run under strace, which kills it with SIGKILL on entering the nth call (counted
// from 1) of the system call: one exact point of the run, the same on every machine. The
// result's signal is SIGKILL when the run got that far. Run as the user named (strace -u,
// with the user's groups) when one is given, and root runs the test.
ProcessResult runCliToolKilledAt(const std::string& systemCall, int nth,
                                 const Environment& environment,
                                 const std::vector<std::string>& arguments,
                                 const std::string& user = {});

// The same run, in which the nth call of the system call fails with the error (EIO, ...).
ProcessResult runCliToolFailingAt(const std::string& systemCall, int nth, const std::string& error,
                                  const Environment& environment,
                                  const std::vector<std::string>& arguments);

// Whether strace is there to run (scripts/install-deps installs it).
bool haveStrace();
