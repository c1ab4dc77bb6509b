#pragma once

#include <QItemSelectionModel>
#include <QListView>
#include <string>
#include <vector>

class FileNameModel;

// The file list as drawn: the names the main window gives it, at most one selected, and a
// keyboard cursor that may stand on an entry without selecting it. What it lists, and
// when, is the main window's business (FileList).
class FileListBox : public QListView {
    Q_OBJECT

  public:
    explicit FileListBox(QWidget* parent);

    // Shows the names from the first entry on, none selected.
    void showNames(const std::vector<std::string>& names);

    int count() const;
    // The row of the keyboard cursor, also when it stands on no selected entry; -1 when
    // there is none.
    int currentRow() const;
    bool isRowSelected(int row) const;
    // Moves the keyboard cursor to the row and scrolls it into view; by default that entry
    // becomes the one selected.
    void setCurrentRow(
        int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect);

  private:
    FileNameModel* names_;
};
