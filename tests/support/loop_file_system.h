#pragma once

#include "support/temp_folder.h"

#include <string>

// A small ext4 file system in an image file, mounted on a loop device (root only: mounted()
// says whether it worked, failure() why not). It keeps what ext4 keeps of a file: its
// generation, and with large inodes its birth time and times to the nanosecond; with small
// ones (128 bytes, as made for old kernels or small devices) times to the second only.
class LoopFileSystem {
  public:
    enum class Times { Nanoseconds, WholeSeconds };

    explicit LoopFileSystem(Times times = Times::Nanoseconds);
    // A copy of the original's image (as dd, cp or a snapshot makes it) mounted beside it:
    // the same file system id, files, numbers, generations and times, on another device. The
    // original is unmounted for the copy and mounted again from its own device.
    struct CopyOf {
        LoopFileSystem& original;
    };
    explicit LoopFileSystem(CopyOf copy);
    ~LoopFileSystem();
    LoopFileSystem(const LoopFileSystem&) = delete;
    LoopFileSystem& operator=(const LoopFileSystem&) = delete;

    bool mounted() const { return !device_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& path() const { return mountPoint_; }

    // Unmounts it and mounts it again at the same place from another loop device, as after
    // a reboot: the same file system under another device number.
    void remountOnAnotherDevice();

  private:
    bool attachAndMount(const std::string& device);
    void unmountAndDetach();

    TempFolder folder_;
    std::string image_ = folder_.file("image");
    std::string mountPoint_ = folder_.file("mounted");
    std::string device_;
    std::string failure_;
};
