#pragma once

#include "window_logic/file_viewer.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;
class TextView;
class FileListSteps;

// The text viewer window: one file of the main window's list, read-only, with its size and
// line count. Created hidden at start-up, only shown and hidden afterwards; the main window
// hands it the file to show (showFile) through FileViewer, and it steps through the main
// window's list through FileListSteps.
class TForm3 : public QWidget, public FileViewer {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);

    // The main window's file list, which the previous and next commands step through.
    void setFileList(FileListSteps* fileList);
    // The show-file command, which the main window reaches through FileViewer.
    void showFile(const std::string& path) override;
    // Steps to the previous or next entry of the main window's file list and shows it;
    // a beep at either end.
    void N_PrevClick();
    void N_NextClick();
    // Switches word wrap and counts the lines anew for the new mode.
    void N_WrapClick();
    // Hides the window, as its close box does.
    void N_CloseClick();
    // Puts the selected text on the clipboard.
    void N_CopyClick();

    // Lab_Size: the length of the text held.
    void showSize();
    // Lab_SCount: the line count for the word wrap in use.
    void showLineCount();

    QWidget* ToolBar1;
    QToolButton* TBut_Prev;
    QToolButton* TBut_Next;
    QFrame* TBut_Sep1;
    QToolButton* TBut_Wrap;
    QFrame* TBut_Sep2;
    QToolButton* TBut_Close;
    QLabel* Lab_Sep;
    QLabel* Lab_Size;
    QLabel* Lab_SCount;

    TextView* REdit;

    QMenu* PopupMenu1;
    QAction* N_Copy;

    // The window-wide shortcuts: entries of a menu that is never seen.
    QMenuBar* MainMenu1;
    QMenu* N_Events;
    QAction* N_Prev;
    QAction* N_Next;
    QAction* N_Wrap;
    QAction* N_Close;

  private:
    void setUpWindow();
    void createToolBar();
    void createTextView();
    void createShortcuts();
    void connectHandlers();

    FileListSteps* fileList_ = nullptr;
};

extern TForm3* Form3;
