#pragma once

#include "platform/folder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The file list's content: the folder it reads (held open since it was read, so that its
// pages are opened from it), the mask in use and the names that match, sorted. Which entry
// is selected is the drawn list's business (a keyboard cursor, a selection).
class FileList {
  public:
    // How a folder's matching names are read; the platform's listing unless replaced.
    using Reader =
        std::function<std::vector<std::string>(const Folder& folder, std::string_view mask)>;

    FileList();

    // The folder's path; empty before the first reading.
    std::string folder() const;
    const OpenFolder& heldFolder() const { return folder_; }
    const std::string& mask() const { return mask_; }
    const std::vector<std::string>& names() const { return names_; }
    int count() const { return static_cast<int>(names_.size()); }

    // Reads folder with the mask in use and makes it the list's folder.
    // Throws EInOutError; the list then stays as it was.
    void setFolder(OpenFolder folder);
    // Takes a new mask and reads the folder again, unless it is the mask in use (compared
    // exactly) or no folder has been read yet; gives whether the names were read again.
    // Throws EInOutError; the old names stay then, and the new mask is kept.
    bool setMask(const std::string& mask);
    // Reads the folder again with the mask in use. Throws EInOutError; the old names stay.
    void reread();

    void setReader(Reader reader) { reader_ = std::move(reader); }

  private:
    Reader reader_;
    OpenFolder folder_;
    std::string mask_;
    std::vector<std::string> names_;
};
