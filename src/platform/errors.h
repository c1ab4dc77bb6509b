#pragma once

#include <stdexcept>
#include <string>

// The error kinds that end a command. what() is the exact text the error report shows
// (before its full-stop rule); a path is always the full path as the caller gave it.
// detail() is what a user of the command line needs besides: the file when the text does
// not name it, and the cause.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& text, std::string detail = {})
        : std::runtime_error(text), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;
};

// The system's text for an errno value.
std::string causeText(int errnoValue);

// A detail that names a file and the cause, either of which may be missing.
inline std::string fileAndCause(const std::string& path, const std::string& cause) {
    return path.empty() || cause.empty() ? path + cause : path + ": " + cause;
}

class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::string& path, std::string cause = {})
        : Exception("Cannot open file " + path, std::move(cause)) {}
};

class EFCreateError : public Exception {
  public:
    explicit EFCreateError(const std::string& path, std::string cause = {})
        : Exception("Cannot create file " + path, std::move(cause)) {}
};

class EReadError : public Exception {
  public:
    explicit EReadError(const std::string& path = {}, const std::string& cause = {})
        : Exception("Stream read error", fileAndCause(path, cause)) {}
};

class EWriteError : public Exception {
  public:
    explicit EWriteError(const std::string& path = {}, const std::string& cause = {})
        : Exception("Stream write error", fileAndCause(path, cause)) {}
};

// A page with NUL bytes (UTF-16, binary) would be cut at the first NUL by the line split,
// so the pass refuses it and leaves it untouched.
class ENulByteError : public Exception {
  public:
    explicit ENulByteError(const std::string& path)
        : Exception("Cannot optimize file " + path + " (it holds NUL bytes)") {}
};

// A folder or drive that cannot be entered or read.
class EInOutError : public Exception {
  public:
    explicit EInOutError(int code);
    static EInOutError fromErrno(int errnoValue, const std::string& folder = {});
    int code() const { return code_; }

  private:
    EInOutError(int code, const std::string& text, std::string detail)
        : Exception(text, std::move(detail)), code_(code) {}
    int code_;
};
