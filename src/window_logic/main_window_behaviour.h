#pragma once

#include "optimizer/work_list.h"
#include "window_logic/drive_list.h"
#include "window_logic/file_list.h"
#include "window_logic/file_list_steps.h"
#include "window_logic/folder_list.h"

#include <string>
#include <vector>

class FileViewer;
class SaveBatch;
struct OptimizeOptions;

// What the main window does, whatever toolkit draws it: its handlers' steps over the three
// lists' content, the texts it shows and when each notice comes. A front end's main window
// derives from it, draws the lists and fields through the hooks below and routes its
// controls' events to the handlers, each through the front end's one dispatch, which shows
// an error that ends a handler in the error report.
class MainWindowBehaviour : public FileListSteps {
  public:
    explicit MainWindowBehaviour(std::vector<Drive> drives);

    // Creation handler: opens the working folder and selects its first file.
    void FormCreate();
    // The full path of the selected file, or the empty text when no entry is selected.
    std::string SelectedFile() const;
    // Optimizes the selected file in place (TBut_One).
    void TBut_OneClick();
    // Optimizes every listed file in turn, the window's parts disabled meanwhile (TBut_All).
    void TBut_AllClick();
    // Shows the selected file in the viewer (TBut_Text, and the viewer's previous and next).
    void TBut_TextClick();
    // Hands the selected file to the desktop (TBut_Brauz).
    void TBut_BrauzClick();
    // Shows the help window and brings it to the front (TBut_Help).
    void TBut_HelpClick();
    // Closes the window, which ends the program (TBut_Close).
    void TBut_CloseClick();
    // Every character typed in the window, before the focused control: Escape closes it.
    void FormKeyPress(char32_t key);
    // After every change of folder: the path field and the count label.
    void DLBoxChange();
    // After every change of the mask field's text (UTF-8): the file list's new mask.
    void Edit_MaskChange(const std::string& maskText);
    // Opens a folder (the start folder, a line of the folder list, a drive's current
    // folder): both lists follow, the drive list shows its drive, then DLBoxChange.
    // Throws EInOutError; then nothing has changed.
    void openFolder(const std::string& folder);
    // A double click or Enter on a line of the folder list.
    void openFolderLine(int line);
    // The user has chosen a line of the drive list.
    void chooseDrive(int index);

    void setViewer(FileViewer* viewer) { viewer_ = viewer; }

    // What the viewer's previous and next use (FileListSteps).
    int selectedIndex() const override;
    int entryCount() const override;
    void showEntry(int index) override;

    const FileList& fileList() const { return files_; }
    FileList& fileList() { return files_; }
    const FolderList& folderList() const { return folders_; }
    const DriveList& driveList() const { return drives_; }

    // Batch flag: 1 while a batch run is in progress, else 0.
    int Tag = 0;

  protected:
    ~MainWindowBehaviour() = default;

    // The front end's drawing. Texts are UTF-8; file and folder names are the system's
    // bytes (UTF-8 on Windows; on Linux whatever the name holds).
    virtual void drawPath(const std::string& folder) = 0;
    virtual void drawCount(const std::string& text) = 0;
    // The file list's entries: none selected afterwards, the first lines in view.
    virtual void drawFileNames(const std::vector<std::string>& names) = 0;
    // The folder list's lines, the current folder's highlighted.
    virtual void drawFolderLines(const std::vector<FolderLine>& lines, int highlighted) = 0;
    // The drive list's line shown (-1: none).
    virtual void drawDrive(int index) = 0;
    // The file list's keyboard cursor (-1: none) and whether its entry is selected.
    virtual int fileListCursor() const = 0;
    virtual bool fileEntrySelected(int index) const = 0;
    // Selects the entry and scrolls it into view; no handler runs.
    virtual void selectFileEntry(int index) = 0;
    // The line of the folder list that is highlighted (-1: none).
    virtual int highlightedFolderLine() const = 0;
    // The ticks of the four check boxes.
    virtual OptimizeOptions checkedOptions() const = 0;
    // GBox_Path, GBox_Opt and ToolBar1, with the busy pointer while they are disabled.
    virtual void setPartsEnabled(bool enabled) = 0;
    virtual void showMessage(std::string_view text) = 0;
    virtual void openWithDesktop(const std::string& path) = 0;
    virtual void showHelpWindow() = 0;
    virtual void closeWindow() = 0;

  private:
    // The selected entry's name, or the empty text when no entry is selected.
    std::string selectedName() const;
    void optimizeSelected(SaveBatch& saves);
    void showFileNames();

    FileList files_;
    FolderList folders_{files_};
    DriveList drives_;
    // The lines every pass loads, edits and saves; it lives as long as the window, so that
    // a failed creation handler leaves no pass without it.
    WorkList workList_;
    FileViewer* viewer_ = nullptr;
};
