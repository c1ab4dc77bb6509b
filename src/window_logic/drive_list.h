#pragma once

#include "platform/drives.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The drive list's content: the system's drives, the one shown, and each drive's current
// folder, which is the last folder opened on it during this run (its root before that).
class DriveList {
  public:
    explicit DriveList(std::vector<Drive> drives) : drives_(std::move(drives)) {}

    const std::vector<Drive>& drives() const { return drives_; }
    // The drive shown, or -1.
    int shown() const { return shown_; }

    // Shows the drive that holds the folder and remembers the folder as its current one.
    void followFolder(const std::string& folder);
    // The user has chosen a line: unless it is the drive shown already (or no drive), shows
    // it and gives the folder to open, its current folder.
    std::optional<std::string> choose(int index);

  private:
    std::vector<Drive> drives_;
    std::map<std::string, std::string> currentFolders_;
    int shown_ = -1;
};
