#pragma once

#include "platform/drives.h"

#include <QComboBox>
#include <map>
#include <string>
#include <vector>

class DirectoryListBox;

// The drive list: one line per drive with the picture of its kind. Each drive keeps the
// last folder opened on it during this run as its current folder (its root before that).
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit DriveComboBox(QWidget* parent);

    void setDrives(std::vector<Drive> drives);
    // The folder list that opens a chosen drive's current folder.
    void setDirList(DirectoryListBox* folders) { folders_ = folders; }

    // Shows the drive that holds the folder and remembers it as that drive's current folder.
    void followFolder(const std::string& folder);
    // The user has chosen the line: unless it is the drive shown already, shows it and opens
    // its current folder. Throws EInOutError; the chosen drive stays shown then.
    void chooseDrive(int index);

  private:
    std::vector<Drive> drives_;
    std::map<std::string, std::string> currentFolders_;
    DirectoryListBox* folders_ = nullptr;
    int shown_ = -1;
};
