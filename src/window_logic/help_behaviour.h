#pragma once

#include <string>
#include <string_view>

// What the help window does, whatever toolkit draws it: its links' captions, hints and
// targets, Escape, and the about block that never keeps the focus.
class HelpBehaviour {
  public:
    // Creation handler: the site link's caption and both links' hints.
    void FormCreate();
    // The links: "http://" and the site, "mailto:" and the address with the program's
    // title as subject, both addresses in lower case; the desktop's answer is not looked at.
    void SText_SiteClick();
    void SText_PostClick();
    // Every key pressed in the window before the focused control: Escape (27) hides it.
    void FormKeyDown(int key);
    // The about block passes the focus on to the help text at once.
    void Memo2Enter();

    static std::string siteLink();
    static std::string mailLink();

  protected:
    ~HelpBehaviour() = default;

    virtual void drawSiteCaption(const std::string& text) = 0;
    virtual void setSiteHint(const std::string& text) = 0;
    virtual void setMailHint(const std::string& text) = 0;
    // Hands a link to the desktop's shell (its default verb).
    virtual void openLink(const std::string& target) = 0;
    virtual void hideWindow() = 0;
    virtual void focusHelpText() = 0;
};

// The help text (UTF-8), in the window's lines, written once for every front end.
std::string_view helpText();
