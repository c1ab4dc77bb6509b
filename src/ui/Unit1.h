#pragma once

#include "ui/busy_cursor.h"
#include "window_logic/main_window_behaviour.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class KeyPreview;

// The main window: folder and file selection, the clean-up check boxes and the tool bar.
// Closing it ends the program. What it does is MainWindowBehaviour's; here it is drawn and
// its controls' events are routed to the handlers.
class TForm1 : public QWidget, public MainWindowBehaviour {
    Q_OBJECT

  public:
    explicit TForm1(std::vector<Drive> drives = listDrives(), QWidget* parent = nullptr);

    QGroupBox* GBox_Path;
    DriveComboBox* DCBox;
    DirectoryListBox* DLBox;
    FileListBox* FLBox;
    QLabel* Lab_Path;
    QLineEdit* Edit_Path;
    QLineEdit* Edit_Mask;
    QLabel* Lab_Count;

    QGroupBox* GBox_Opt;
    QCheckBox* CBox_Probels;
    QCheckBox* CBox_Empty;
    QCheckBox* CBox_Comments;
    QCheckBox* CBox_Return;

    QWidget* ToolBar1;
    QToolButton* TBut_All;
    QToolButton* TBut_One;
    QToolButton* TBut_Brauz;
    QToolButton* TBut_Text;
    QToolButton* TBut_Help;
    QToolButton* TBut_Close;

    // Sees every character typed in the window before the control that has the focus.
    KeyPreview* keyPreview;

  protected:
    void drawPath(const std::string& folder) override;
    void drawCount(const std::string& text) override;
    void drawFileNames(const std::vector<std::string>& names) override;
    void drawFolderLines(const std::vector<FolderLine>& lines, int highlighted) override;
    void drawDrive(int index) override;
    int fileListCursor() const override;
    bool fileEntrySelected(int index) const override;
    void selectFileEntry(int index) override;
    int highlightedFolderLine() const override;
    OptimizeOptions checkedOptions() const override;
    void setPartsEnabled(bool enabled) override;
    void showMessage(std::string_view text) override;
    void openWithDesktop(const std::string& path) override;
    void showHelpWindow() override;
    void closeWindow() override;

  private:
    void setUpWindow();
    void createPathGroup();
    void createListControls();
    void createOptionsGroup();
    void createToolBar();
    void nameControlsForScreenReaders();
    void setTabOrderChain();
    void connectHandlers();

    // While the parts are disabled.
    std::optional<BusyCursor> busy_;
};

extern TForm1* Form1;
