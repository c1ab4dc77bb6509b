/*
 * Holds the listed folder, the mask and the matching names. Every reading goes through the
 * replaceable reader.
 */
#include "window_logic/file_list.h"

#include "platform/file_mask.h"

FileList::FileList() : reader_(listMatchingFiles), mask_(defaultMask) {}

std::string FileList::folder() const {
    return folder_ ? folderPath(*folder_) : std::string();
}

void FileList::setFolder(OpenFolder folder) {
    // Nothing changes until the reader returns, and only then is the folder moved in.
    names_ = reader_(*folder, mask_);
    folder_ = std::move(folder);
}

bool FileList::setMask(const std::string& mask) {
    if (mask == mask_)
        return false;
    // The mask is stored before the reading, so a throwing reader leaves the new mask in place.
    mask_ = mask;
    if (!folder_)
        return false;
    reread();
    return true;
}

void FileList::reread() {
    names_ = reader_(*folder_, mask_);
}
