#pragma once

#include <string>

// An inode flag (chattr's FS_APPEND_FL "+a", FS_IMMUTABLE_FL "+i") on a file or folder for
// as long as this object lives, so that the test's folder can be removed afterwards. Setting
// one takes root and a file system that keeps such flags (ext4, and tmpfs on current kernels).
class InodeFlag {
  public:
    InodeFlag(const std::string& path, int flag);
    ~InodeFlag();
    InodeFlag(const InodeFlag&) = delete;
    InodeFlag& operator=(const InodeFlag&) = delete;

    bool isSet() const { return failure_.empty(); }
    // Why the flag could not be set.
    const std::string& failure() const { return failure_; }

  private:
    int fd_ = -1;
    int flag_ = 0;
    std::string failure_;
};
