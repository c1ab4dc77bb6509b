#pragma once

#include "support/temp_folder.h"

#include <string>

// A small ext2 file system in an image file, mounted through a loop device: ext2 stamps
// files with the kernel's coarse clock, so that two changes within one tick leave a file's
// change time as it was (as every file system did on older kernels). Needs root and a loop
// device; mounted() says whether it worked, why() why not.
class CoarseClockFileSystem {
  public:
    CoarseClockFileSystem();
    ~CoarseClockFileSystem();
    CoarseClockFileSystem(const CoarseClockFileSystem&) = delete;
    CoarseClockFileSystem& operator=(const CoarseClockFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return mountPoint_; }

  private:
    TempFolder scratch_;
    std::string mountPoint_;
    bool mounted_ = false;
    std::string why_;
};
