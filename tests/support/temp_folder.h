#pragma once

#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>

// A fresh folder under the system's temporary folder (or under parent), removed with all
// it holds.
class TempFolder {
  public:
    explicit TempFolder(const std::string& parent = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Writes a file in the folder and gives its full path.
    std::string write(std::string_view name, std::string_view bytes) const;

  private:
    std::string path_;
};

std::string readBytes(const std::string& path);
// The names in a folder, "." and ".." left out; the hidden ones among them.
std::set<std::string> folderNames(const std::string& folder);
std::set<std::string> hiddenFolderNames(const std::string& folder);
// The status of the file at path itself: a link is not followed.
struct stat fileStatus(const std::string& path);
void writeBytes(const std::string& path, std::string_view bytes);
