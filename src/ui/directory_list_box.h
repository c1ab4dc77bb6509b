#pragma once

#include <QListWidget>
#include <string>
#include <vector>

class FileListBox;

// The folder list: the chain from the root down to the current folder, then the current
// folder's subfolders. A click or the arrow keys only move the highlight; a double click
// or Enter asks for the highlighted line to be opened (openRequested).
class DirectoryListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit DirectoryListBox(QWidget* parent);

    // The file list that reads every folder this list opens.
    void setFileList(FileListBox* files) { files_ = files; }
    const std::string& folder() const { return folder_; }

    // Opens a folder: enters it, has the file list read it, rebuilds the lines and emits
    // changed. Throws EInOutError; on failure nothing of either list has changed.
    void openFolder(const std::string& folder);
    // Opens the highlighted line; the current folder's own line changes nothing.
    void openHighlighted();

  signals:
    void openRequested();
    void changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void rebuild(const std::vector<std::string>& subfolders);
    void addLine(const std::string& path, const std::string& name, const QIcon& icon, int level);

    FileListBox* files_ = nullptr;
    std::string folder_;
};
