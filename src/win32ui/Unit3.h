#pragma once

#include "win32ui/form.h"
#include "win32ui/win32_api.h"
#include "window_logic/viewer_behaviour.h"

// The text viewer: one file of the main window's list, read-only, with its size and line
// count. Created hidden at start-up; closing it only hides it.
class TForm3 : public Form, public ViewerBehaviour {
  public:
    // The tool buttons' commands, which the window-wide shortcuts share; WM_COMMAND with one
    // of them runs its handler.
    static constexpr int TBut_Prev = 201;
    static constexpr int TBut_Next = 202;
    static constexpr int TBut_Wrap = 203;
    static constexpr int TBut_Close = 204;
    static constexpr int N_Prev = TBut_Prev;
    static constexpr int N_Next = TBut_Next;
    static constexpr int N_Wrap = TBut_Wrap;
    static constexpr int N_Close = TBut_Close;
    static constexpr int N_Copy = 205;

    explicit TForm3(HINSTANCE instance);
    ~TForm3() override;

    HWND ToolBar1 = nullptr;
    HWND Lab_Sep = nullptr;
    HWND Lab_Size = nullptr;
    HWND Lab_SCount = nullptr;
    HWND REdit = nullptr;
    HMENU PopupMenu1 = nullptr;

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND firstFocus() const override { return REdit; }

    void drawTitle(const std::string& text) override;
    void clearText() override;
    void takeText(ViewText text) override;
    std::size_t textLength() const override;
    std::size_t laidOutLines() const override;
    bool lastLineEmpty() const override;
    bool wordWrap() const override { return wordWrap_; }
    void setWordWrap(bool on) override;
    void drawSize(const std::string& text) override;
    void drawLineCount(const std::string& text) override;
    bool isShown() const override { return Form::isShown(); }
    void showWindow() override { showInFront(); }
    void hideWindow() override { hide(); }
    void copySelection() override;
    void showMessage(std::string_view text) override;
    void beep() override;

  private:
    void createToolBar();
    void createTextView();
    void createMenus();
    void command(int id);
    void layOut(int width, int height);
    void layOutLabels();
    void showTextStart();

    HIMAGELIST pictures_ = nullptr;
    bool wordWrap_ = false;
};

extern TForm3* Form3;
