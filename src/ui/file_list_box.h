#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The file list: the names of the current folder's files that match the mask, sorted,
// at most one selected. Every reading leaves none selected.
class FileListBox : public QListWidget {
    Q_OBJECT

  public:
    // How a folder's matching names are read; the platform's listing unless replaced.
    using Reader =
        std::function<std::vector<std::string>(const std::string& folder, std::string_view mask)>;

    explicit FileListBox(QWidget* parent);

    const std::string& folder() const { return folder_; }
    const std::string& mask() const { return mask_; }

    // Reads folder with the mask in use and makes it the list's folder.
    // Throws EInOutError; the list then stays as it was.
    void setFolder(const std::string& folder);
    // Takes a new mask and reads the folder again, unless it is the mask in use
    // (compared exactly) or no folder has been read yet.
    void setMask(const std::string& mask);
    // Reads the folder again with the mask in use.
    void reread();

    // The selected entry's name, or the empty text when no entry is selected.
    std::string selectedName() const;

    void setReader(Reader reader) { reader_ = std::move(reader); }

  private:
    void showNames(const std::vector<std::string>& names);

    Reader reader_;
    std::string folder_;
    std::string mask_;
};
