#include "window_logic/help_behaviour.h"

#include "base/ascii_case.h"
#include "window_logic/window_texts.h"

namespace {

constexpr int escapeKey = 27;

} // namespace

void HelpBehaviour::FormCreate() {
    drawSiteCaption(std::string(texts::makerSite));
    setSiteHint(texts::siteHint());
    setMailHint(texts::mailHint());
}

// A link must not depend on how the desktop lower-cases letters other than "A" to "Z".
std::string HelpBehaviour::siteLink() {
    return "http://" + lowerAscii(texts::makerSite);
}

// The title is the subject, blanks and all, as it is: nothing of the link is encoded here.
std::string HelpBehaviour::mailLink() {
    return "mailto:" + lowerAscii(texts::makerMail) +
           "?subject=" + std::string(texts::applicationTitle);
}

// The desktop opens the links; whether anything handles them is its own affair, so the
// answer is not looked at.
void HelpBehaviour::SText_SiteClick() {
    openLink(siteLink());
}

void HelpBehaviour::SText_PostClick() {
    openLink(mailLink());
}

void HelpBehaviour::FormKeyDown(int key) {
    if (key == escapeKey)
        hideWindow();
}

void HelpBehaviour::Memo2Enter() {
    focusHelpText();
}
