#pragma once

#include <QListWidget>
#include <vector>

struct FolderLine;

// The folder list as drawn: the lines the main window gives it (FolderList), each with the
// picture of its kind and indented by its level. A click or the arrow keys only move the
// highlight; a double click or Enter asks for the highlighted line to be opened
// (openRequested).
class DirectoryListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit DirectoryListBox(QWidget* parent);

    void showLines(const std::vector<FolderLine>& lines, int highlighted);

  signals:
    void openRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
