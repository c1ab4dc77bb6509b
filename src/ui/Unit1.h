#pragma once

#include "optimizer/work_list.h"
#include "window_logic/file_list_steps.h"
#include "window_logic/file_viewer.h"

#include <QWidget>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class KeyPreview;
class SaveBatch;
struct OptimizeOptions;

// The main window: folder and file selection, the clean-up check boxes and the tool bar.
// Closing it ends the program.
class TForm1 : public QWidget, public FileListSteps {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Creation handler, run once by start-up right after the window exists: shows the start
    // folder and selects its first file.
    void FormCreate();

    // The full path of the file selected in FLBox, or the empty text when none is.
    std::string SelectedFile() const;

    // Optimizes the selected file in place (the tool button TBut_One).
    void TBut_OneClick();
    // Optimizes every listed file in turn (the tool button TBut_All).
    void TBut_AllClick();
    // The viewer that the show-file command shows the selected file in.
    void setViewer(FileViewer* viewer);
    // Shows the selected file's text in the viewer (the tool button TBut_Text, and the
    // viewer's previous and next).
    void TBut_TextClick();
    // After every change of folder: the path field and the count label.
    void DLBoxChange();
    // After every change of the mask text: the file list's new mask.
    void Edit_MaskChange();
    // Hands the selected file to the desktop, which opens it with its program (the tool
    // button TBut_Brauz).
    void TBut_BrauzClick();
    // Shows the help window Form2 and brings it to the front (the tool button TBut_Help).
    void TBut_HelpClick();
    // Closes the window, which ends the program (the tool button TBut_Close).
    void TBut_CloseClick();
    // Every character typed in the window, before the control that has the focus: Escape
    // closes the window.
    void FormKeyPress(QChar key);

    // Batch flag: 1 while a batch run is in progress, else 0.
    int Tag = 0;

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

    // The viewer's steps through the file list.
    int selectedIndex() const override;
    int entryCount() const override;
    void showEntry(int index) override;

  private:
    void setUpWindow();
    void createPathGroup();
    void createListControls();
    void createOptionsGroup();
    void createToolBar();
    void nameControlsForScreenReaders();
    void setTabOrderChain();
    void connectHandlers();
    OptimizeOptions checkedOptions() const;
    // The pass over the selected file, its page saved through saves: the button's own, or
    // the batch run's, which its passes wait in.
    void optimizeSelected(SaveBatch& saves);
    void setPartsEnabled(bool enabled);

    // The lines every pass loads, edits and saves; it lives as long as the window, so that
    // a failed creation handler leaves no pass without it.
    WorkList workList_;
    FileViewer* viewer_ = nullptr;
};

extern TForm1* Form1;
