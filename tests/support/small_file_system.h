#pragma once

#include "support/temp_folder.h"

#include <cstddef>
#include <string>

// A file system of a few bytes of its own (a tmpfs mounted on a fresh folder), to fill up
// for real. Mounting needs root; mounted() says whether it worked, mountError() why not.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& mountError() const { return mountError_; }
    const std::string& path() const { return folder_.path(); }
    std::size_t freeBytes() const;

  private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string mountError_;
};
