/*
 * Declares the main window as both a Form, which is the Win32 window and its message handling, and
 * a MainWindowBehaviour, whose virtual methods it overrides to show data in the controls and read
 * their state. The control handles are public and filled in by the constructor. The tool command
 * ids are public so that the tool bar, the accelerators and command() share one set.
 */
#pragma once

#include "win32ui/form.h"
#include "win32ui/win32_api.h"
#include "window_logic/main_window_behaviour.h"

#include <string>
#include <vector>

// The main window: folder and file selection, the clean-up check boxes and the tool bar.
// Closing it ends the program.
class TForm1 : public Form, public MainWindowBehaviour {
  public:
    // The tool buttons' commands: WM_COMMAND with one of them runs its button's handler.
    static constexpr int TBut_All = 101;
    // 101 to 106 stay clear of the controls' ids, which run from 1 to 11.
    static constexpr int TBut_One = 102;
    static constexpr int TBut_Brauz = 103;
    static constexpr int TBut_Text = 104;
    static constexpr int TBut_Help = 105;
    static constexpr int TBut_Close = 106;

    explicit TForm1(HINSTANCE instance);
    ~TForm1() override;

    // Each handle stays null until the constructor creates its control.
    HWND GBox_Path = nullptr;
    HWND DCBox = nullptr;
    HWND DLBox = nullptr;
    HWND FLBox = nullptr;
    HWND Lab_Path = nullptr;
    HWND Edit_Path = nullptr;
    HWND Edit_Mask = nullptr;
    HWND Lab_Count = nullptr;
    HWND GBox_Opt = nullptr;
    HWND CBox_Probels = nullptr;
    HWND CBox_Empty = nullptr;
    HWND CBox_Comments = nullptr;
    HWND CBox_Return = nullptr;
    HWND ToolBar1 = nullptr;

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keyboard focus starts in the file list.
    HWND firstFocus() const override { return FLBox; }
    bool previewKey(const MSG& message) override;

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
    void createPathGroup();
    void createOptionsGroup();
    void createToolBar();
    void createShortcuts();
    void fillDriveList();
    void command(int id, int notification);
    LRESULT controlColour(UINT message, HDC context, HWND control);
    void measureLine(MEASUREITEMSTRUCT& line) const;
    void drawLine(const DRAWITEMSTRUCT& line) const;
    void drawDriveLine(const DRAWITEMSTRUCT& line) const;
    void drawFolderLine(const DRAWITEMSTRUCT& line) const;
    void drawPathLabel(const DRAWITEMSTRUCT& label) const;

    // Created by the window and freed in its destructor after the window is destroyed.
    HIMAGELIST toolPictures_ = nullptr;
    HIMAGELIST linePictures_ = nullptr;
    HBRUSH maskBackground_ = nullptr;
    // The lines last passed to drawFolderLines, at the same indexes as DLBox's lines.
    std::vector<FolderLine> folderLines_;
};

extern TForm1* Form1;
