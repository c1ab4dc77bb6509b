#pragma once

#include "window_logic/file_viewer.h"
#include "window_logic/view_text.h"

#include <cstddef>
#include <string>
#include <string_view>

class FileListSteps;

// What the viewer does, whatever toolkit draws it: the show-file command's steps, the size
// and line count, word wrap and the steps through the main window's list. A front end's
// viewer derives from it, draws through the hooks below and routes its buttons, shortcuts
// and menu entry to the handlers through its one dispatch.
class ViewerBehaviour : public FileViewer {
  public:
    // The main window's file list, which previous and next step through.
    void setFileList(FileListSteps* fileList) { fileList_ = fileList; }

    // The show-file command: a notice when no file is at path; else the title, the file's
    // text, its size and line count, and the window shown when it was hidden. Throws
    // EFOpenError when the file cannot be opened: the title then names it, the text is
    // empty and the labels are those of the file shown before.
    void showFile(const std::string& path) override;
    // The previous or next entry of the main window's list, selected and shown; a beep at
    // either end.
    void N_PrevClick();
    void N_NextClick();
    // Switches word wrap, the button's pressed look with it, and counts the lines anew.
    void N_WrapClick();
    // Hides the window, as its close box does.
    void N_CloseClick();
    // Puts the selected text on the clipboard.
    void N_CopyClick();

    // Lab_Size from the length the view holds; Lab_SCount from its lines as laid out.
    void showSize();
    void showLineCount();

  protected:
    ~ViewerBehaviour() = default;

    // The front end's drawing; texts are UTF-8, the path the system's bytes.
    virtual void drawTitle(const std::string& text) = 0;
    virtual void clearText() = 0;
    // The file's text, shown from its first line.
    virtual void takeText(ViewText text) = 0;
    // The length of the text the view holds, each line break counted as CR LF.
    virtual std::size_t textLength() const = 0;
    // The lines as laid out (word wrap on: as displayed at the view's width); an empty text
    // is one empty line. And whether the last of them is empty.
    virtual std::size_t laidOutLines() const = 0;
    virtual bool lastLineEmpty() const = 0;
    virtual bool wordWrap() const = 0;
    // Word wrap and TBut_Wrap's pressed look together; the view shows the text's start.
    virtual void setWordWrap(bool on) = 0;
    virtual void drawSize(const std::string& text) = 0;
    virtual void drawLineCount(const std::string& text) = 0;
    virtual bool isShown() const = 0;
    // Shows the hidden window, in front and active (centred the first time).
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void copySelection() = 0;
    virtual void showMessage(std::string_view text) = 0;
    virtual void beep() = 0;

  private:
    FileListSteps* fileList_ = nullptr;
};
