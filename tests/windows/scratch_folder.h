#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A new, empty folder in the user's temporary folder for one test; it goes with all it
// holds when the test ends.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A path in UTF-8, as the program hands paths to its platform layer, and back.
std::string utf8Path(const std::filesystem::path& path);
std::filesystem::path utf8Name(std::string_view name);
