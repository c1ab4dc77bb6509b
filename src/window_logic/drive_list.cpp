/*
 * Keeps the drive list's state: the drive shown and each drive root's last folder.
 */
#include "window_logic/drive_list.h"

void DriveList::followFolder(const std::string& folder) {
    // When driveOfFolder gives a negative index, no drive is shown and nothing is remembered.
    shown_ = driveOfFolder(drives_, folder);
    if (shown_ >= 0)
        currentFolders_[drives_[static_cast<std::size_t>(shown_)].root] = folder;
}

std::optional<std::string> DriveList::choose(int index) {
    // Choosing the drive already shown gives nothing, so its folder is not opened again.
    if (index == shown_ || index < 0 || index >= static_cast<int>(drives_.size()))
        return std::nullopt;
    shown_ = index;
    const std::string& root = drives_[static_cast<std::size_t>(index)].root;
    const auto remembered = currentFolders_.find(root);
    return remembered != currentFolders_.end() ? remembered->second : root;
}
