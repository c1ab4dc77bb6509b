#pragma once

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

// Holds an exclusive lock on a file as a writer in another program does.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~ExclusiveLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool locked() const { return locked_; }

  private:
    int fd_;
    bool locked_ = false;
};
