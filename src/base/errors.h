#pragma once

#include "base/causes.h"

#include <stdexcept>
#include <string>

// The error kinds that end a command. what() is the exact text the error report shows
// (before its full-stop rule); a path is always the full path as the caller gave it.
// path() and cause() are what the command line says instead: the file and what happened
// to it (the system's text for errno, or the program's own words of causes.h).
//
// A kind names the report that the windows show, not every way a file can fail; the
// command line prints "brisklet-cli: P: " and the cause instead:
//
// | failure                                | kind          | the window says     | the CLI says   |
// |----------------------------------------|---------------|---------------------|----------------|
// | a page cannot be opened: not there, no | EFOpenError   | Cannot open file P  | P: No such     |
// | access, not a regular file, another    |               |                     | file or        |
// | program writing it, a refused link     |               |                     | directory      |
// | a page may not be written: read-only,  | EFCreateError | Cannot create file  | P: it is       |
// | held open, changed since it was read   |               | P                   | read-only      |
// | (during the read too), a save under    |               |                     |                |
// | way, no state folder, a killed run's   |               |                     |                |
// | leftover                               |               |                     |                |
// | a read fails on its way                | EReadError    | Stream read error   | P: Input/      |
// |                                        |               |                     | output error   |
// | a write fails (a full disk)            | EWriteError   | Stream write error  | P: No space    |
// |                                        |               |                     | left on device |
// | the text holds NUL bytes               | ENulByteError | Cannot optimize     | P: it holds    |
// |                                        |               | file P (it holds    | NUL bytes      |
// |                                        |               | NUL bytes)          |                |
// | the optimizer breaks a rule of its own | EOptimizeError| Cannot optimize     | P: the         |
// | (a std::logic_error: a fault)          |               | file P (the         | optimizer      |
// |                                        |               | optimizer failed    | failed (...);  |
// |                                        |               | ...)                | it is left ... |
// | a folder cannot be entered or read     | EInOutError   | File not found      | F: No such     |
// |                                        |               | (Windows), Invalid  | file or        |
// |                                        |               | filename, File      | directory      |
// |                                        |               | access denied, I/O  |                |
// |                                        |               | error N             |                |
//
// Every error carries its cause, so the command line never repeats the window's text.
class Exception : public std::runtime_error {
  public:
    Exception(const std::string& text, std::string path, std::string cause)
        : std::runtime_error(text), path_(std::move(path)), cause_(std::move(cause)) {}
    const std::string& path() const { return path_; }
    const std::string& cause() const { return cause_; }

  private:
    std::string path_;
    std::string cause_;
};

// The system's text for an errno value.
std::string causeText(int errnoValue);

class EFOpenError : public Exception {
  public:
    EFOpenError(const std::string& path, std::string cause)
        : Exception("Cannot open file " + path, path, std::move(cause)) {}
};

class EFCreateError : public Exception {
  public:
    EFCreateError(const std::string& path, std::string cause)
        : Exception("Cannot create file " + path, path, std::move(cause)) {}
};

class EReadError : public Exception {
  public:
    EReadError(const std::string& path, std::string cause)
        : Exception("Stream read error", path, std::move(cause)) {}
};

class EWriteError : public Exception {
  public:
    EWriteError(const std::string& path, std::string cause)
        : Exception("Stream write error", path, std::move(cause)) {}
};

// Text with NUL bytes (UTF-16, binary), which is not a page (see refuseNulBytes).
class ENulByteError : public Exception {
  public:
    explicit ENulByteError(const std::string& path)
        : Exception((path.empty() ? std::string("Cannot optimize text")
                                  : "Cannot optimize file " + path) +
                        " (it holds NUL bytes)",
                    path, cause::holdsNulBytes) {}
};

// A fault of the optimizer on a page (a rule of its own that the page broke, raised as a
// std::logic_error), which is left as it is and named in the report.
class EOptimizeError : public Exception {
  public:
    EOptimizeError(const std::string& path, const std::string& fault)
        : Exception("Cannot optimize file " + path + " (" + cause::ofOptimizerFault(fault) + ")",
                    path, cause::ofOptimizerFault(fault)) {}
};

// What run gives; a fault of the optimizer in it raises EOptimizeError naming source (a
// path, "-" for standard input).
template <class Run> auto withFaultsNamed(const std::string& source, Run&& run) {
    try {
        return run();
    } catch (const std::logic_error& fault) {
        throw EOptimizeError(source, fault.what());
    }
}

// A folder or drive that cannot be entered or read.
class EInOutError : public Exception {
  public:
    // The codes users know from the desktop's file errors (the same numbers as Windows'
    // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED); any other code reads
    // as "I/O error N".
    static constexpr int fileNotFound = 2;
    static constexpr int invalidFilename = 3; // a folder that is not there
    static constexpr int accessDenied = 5;

    static EInOutError fromErrno(int errnoValue, const std::string& folder = {});
    // A system whose error codes are the report's own (Windows) gives them as they are.
    static EInOutError withCode(int code, const std::string& folder, std::string cause);
    int code() const { return code_; }

  private:
    EInOutError(int code, const std::string& text, std::string folder, std::string cause)
        : Exception(text, std::move(folder), std::move(cause)), code_(code) {}
    int code_;
};
