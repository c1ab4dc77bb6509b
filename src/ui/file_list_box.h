#pragma once

#include "platform/folder.h"

#include <QItemSelectionModel>
#include <QListView>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileNameModel;

// The file list: the names of the current folder's files that match the mask, sorted,
// at most one selected. Every reading leaves none selected.
class FileListBox : public QListView {
    Q_OBJECT

  public:
    // How a folder's matching names are read; the platform's listing unless replaced.
    using Reader =
        std::function<std::vector<std::string>(const Folder& folder, std::string_view mask)>;

    explicit FileListBox(QWidget* parent);

    // The folder's path; empty before the first reading.
    std::string folder() const;
    // The folder as it is held open since it was read: its pages are opened from it.
    const OpenFolder& heldFolder() const { return folder_; }
    const std::string& mask() const { return mask_; }

    // Reads folder with the mask in use and makes it the list's folder.
    // Throws EInOutError; the list then stays as it was.
    void setFolder(OpenFolder folder);
    // Takes a new mask and reads the folder again, unless it is the mask in use
    // (compared exactly) or no folder has been read yet.
    void setMask(const std::string& mask);
    // Reads the folder again with the mask in use.
    void reread();

    // The selected entry's name, or the empty text when no entry is selected.
    std::string selectedName() const;

    int count() const;
    // The row of the keyboard cursor, also when it stands on no selected entry; -1 when
    // there is none.
    int currentRow() const;
    // Moves the keyboard cursor to the row and scrolls it into view; by default that entry
    // becomes the one selected.
    void setCurrentRow(
        int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);

    void setReader(Reader reader) { reader_ = std::move(reader); }

  private:
    void showNames(std::vector<std::string> names);

    FileNameModel* names_;
    Reader reader_;
    OpenFolder folder_;
    std::string mask_;
};
