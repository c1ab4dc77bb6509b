#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class KeyPreview;
class StaticText;

// The help and about window: the help text, with the about block (product name, the
// maker's site and a mail link) laid over its top. Created hidden at start-up, only shown
// and hidden afterwards.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    // Creation handler, run once by start-up: the site link's caption and both links' hints.
    void FormCreate();

    // The links: the maker's site, and a mail to the maker about this program.
    void SText_SiteClick();
    void SText_PostClick();
    // Every key pressed in the window, before the control that has the focus: Escape
    // hides the window.
    void FormKeyDown(int key);
    // The about block never keeps the focus: it goes on to the help text.
    void Memo2Enter();

    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QLabel* SText_PName;
    StaticText* SText_Site;
    StaticText* SText_Post;

    // Sees every key pressed in the window before the control that has the focus.
    KeyPreview* keyPreview;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setUpWindow();
    void createHelpText();
    void createAboutBlock();
    void createLinks();
    void connectHandlers();
};

extern TForm2* Form2;
