#pragma once

#include "win32ui/form.h"
#include "win32ui/win32_api.h"
#include "window_logic/help_behaviour.h"

// The help window: the help text under the about block with the product name and the two
// links. Created hidden at start-up; closing it only hides it.
class TForm2 : public Form, public HelpBehaviour {
  public:
    explicit TForm2(HINSTANCE instance);
    ~TForm2() override;

    HWND Memo1 = nullptr;
    HWND Memo2 = nullptr;
    HWND SText_PName = nullptr;
    HWND SText_Site = nullptr;
    HWND SText_Post = nullptr;
    // The tooltips that show the links' hints.
    HWND LinkHints = nullptr;

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND firstFocus() const override { return Memo1; }
    bool previewKey(const MSG& message) override;

    void drawSiteCaption(const std::string& text) override;
    void setSiteHint(const std::string& text) override;
    void setMailHint(const std::string& text) override;
    void openLink(const std::string& target) override;
    void hideWindow() override { hide(); }
    void focusHelpText() override { ::SetFocus(Memo1); }

  private:
    void createAboutBlock();
    void createLinkHints();
    void setHint(HWND link, const std::string& text);
    void command(int id, int notification);
    LRESULT controlColour(HDC context, HWND control);
    bool setCursor(HWND control);

    HBRUSH teal_ = nullptr;
};

extern TForm2* Form2;
