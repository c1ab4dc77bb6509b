#pragma once

#include <stdexcept>
#include <string>

// The error kinds that end a command. what() is the exact text the error report shows
// (before its full-stop rule); a path is always the full path as the caller gave it.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::string& path) : Exception("Cannot open file " + path) {}
};

class EFCreateError : public Exception {
  public:
    explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

class EReadError : public Exception {
  public:
    EReadError() : Exception("Stream read error") {}
};

class EWriteError : public Exception {
  public:
    EWriteError() : Exception("Stream write error") {}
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
    static EInOutError fromErrno(int errnoValue);
    int code() const { return code_; }

  private:
    EInOutError(int code, const std::string& text) : Exception(text), code_(code) {}
    int code_;
};
