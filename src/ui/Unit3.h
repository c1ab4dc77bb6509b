#pragma once

#include "window_logic/viewer_behaviour.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;
class TextView;

// The text viewer window: one file of the main window's list, read-only, with its size and
// line count. Created hidden at start-up, only shown and hidden afterwards. What it does is
// ViewerBehaviour's; here it is drawn and its buttons, shortcuts and menu entry are routed
// to the handlers.
class TForm3 : public QWidget, public ViewerBehaviour {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);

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

  protected:
    void drawTitle(const std::string& text) override;
    void clearText() override;
    void takeText(ViewText text) override;
    std::size_t textLength() const override;
    std::size_t laidOutLines() const override;
    bool lastLineEmpty() const override;
    bool wordWrap() const override;
    void setWordWrap(bool on) override;
    void drawSize(const std::string& text) override;
    void drawLineCount(const std::string& text) override;
    bool isShown() const override;
    void showWindow() override;
    void hideWindow() override;
    void copySelection() override;
    void showMessage(std::string_view text) override;
    void beep() override;

  private:
    void setUpWindow();
    void createToolBar();
    void createTextView();
    void createShortcuts();
    void connectHandlers();
};

extern TForm3* Form3;
