#pragma once

#include "window_logic/help_behaviour.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class KeyPreview;
class StaticText;

// The help and about window: the help text, with the about block (product name, the
// maker's site and a mail link) laid over its top. Created hidden at start-up, only shown
// and hidden afterwards. What it does is HelpBehaviour's; here it is drawn and its events
// are routed to the handlers.
class TForm2 : public QWidget, public HelpBehaviour {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QLabel* SText_PName;
    StaticText* SText_Site;
    StaticText* SText_Post;

    // Sees every key pressed in the window before the control that has the focus.
    KeyPreview* keyPreview;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void drawSiteCaption(const std::string& text) override;
    void setSiteHint(const std::string& text) override;
    void setMailHint(const std::string& text) override;
    void openLink(const std::string& target) override;
    void hideWindow() override;
    void focusHelpText() override;

  private:
    void setUpWindow();
    void createHelpText();
    void createAboutBlock();
    void createLinks();
    void connectHandlers();
};

extern TForm2* Form2;
