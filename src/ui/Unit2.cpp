#include "ui/Unit2.h"

#include "services/dispatch.h"
#include "ui/centred_at_first_show.h"
#include "ui/classic_palette.h"
#include "ui/key_preview.h"
#include "ui/static_text.h"
#include "ui/window_text.h"
#include "window_logic/window_texts.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

TForm2* Form2 = nullptr;

namespace {

// The client area: its size at its first showing, and whenever it is not maximized.
const QSize clientSize(392, 423);

// FormKeyDown takes Escape as the desktop's key code 27; Qt has a code of its own for it.
constexpr int escapeKey = 27;

const QColor teal(0, 128, 128);
const QColor yellow(255, 255, 0);
const QColor aqua(0, 255, 255);
const QColor lime(0, 255, 0);

// Asks for the classic font; where it is missing, the desktop's font of the same kind
// stands in at the same height.
QFont pixelFont(const QString& family, QFont::StyleHint kind, int pixels) {
    QFont font(family);
    font.setStyleHint(kind);
    font.setPixelSize(pixels);
    return font;
}

QFont textFont() {
    return pixelFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 13);
}

void setColours(QWidget* control, QPalette::ColorRole back, QPalette::ColorRole fore,
                const QColor& text) {
    QPalette colours = control->palette();
    colours.setColor(back, teal);
    colours.setColor(fore, text);
    control->setPalette(colours);
}

QPlainTextEdit* textField(QWidget* parent, const char* name, QRect geometry) {
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    field->setReadOnly(true);
    field->setFont(textFont());
    setColours(field, QPalette::Base, QPalette::Text, yellow);
    return field;
}

StaticText* link(QWidget* parent, const char* name, QRect geometry) {
    auto* text = new StaticText(parent);
    text->setObjectName(QLatin1String(name));
    text->setGeometry(geometry);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setAutoFillBackground(true);
    setColours(text, QPalette::Window, QPalette::WindowText, lime);
    QFont font = textFont();
    font.setUnderline(true);
    text->setFont(font);
    text->setCursor(Qt::PointingHandCursor);
    return text;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    setUpWindow();
    createHelpText();
    createAboutBlock();
    createLinks();
    keyPreview = new KeyPreview(this);
    connectHandlers();
}

void TForm2::setUpWindow() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(windowText(texts::helpTitle));
    // A single border with the system menu, minimize and maximize boxes. The maximize box
    // maximizes the window, and an X11 window manager does so only for a window whose size
    // may grow (openbox greys the box of a window fixed at one size): its size is its least,
    // and resizeEvent keeps the border fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(clientSize);
    setMinimumSize(clientSize);
    setPalette(classicPalette());
    new CentredAtFirstShow(this);
}

void TForm2::createHelpText() {
    Memo1 = textField(this, "Memo1", rect());
    Memo1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A caret the arrow keys move, as in any text the user reads with the keyboard.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the text, and the window has no other stop: the focus stays here.
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(windowText(helpText()));
    Memo1->setFocus();
}

void TForm2::createAboutBlock() {
    // Over the top of the help text, short of its scroll bar.
    Memo2 = textField(this, "Memo2", {1, 1, 373, 74});
    Memo2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Memo2->setLineWidth(1);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo2->viewport()->setCursor(Qt::ArrowCursor);
    // A click may give it the focus, Tab never: Memo2Enter passes the focus on at once.
    Memo2->setFocusPolicy(Qt::ClickFocus);
    // The three empty lines leave room for the product name and the links; the dateline
    // below them stays short of the mail link.
    Memo2->setPlainText(QStringLiteral("\n\n\n") + windowText(texts::dateline));

    SText_PName = new QLabel(windowText(texts::applicationTitle), this);
    SText_PName->setObjectName(QStringLiteral("SText_PName"));
    SText_PName->setTextFormat(Qt::PlainText);
    SText_PName->setAutoFillBackground(true);
    setColours(SText_PName, QPalette::Window, QPalette::WindowText, aqua);
    QFont nameFont = pixelFont(QStringLiteral("Times New Roman"), QFont::Serif, 20);
    nameFont.setBold(true);
    SText_PName->setFont(nameFont);
    SText_PName->adjustSize();
    SText_PName->move(52, 8);
}

void TForm2::createLinks() {
    SText_Site = link(this, "SText_Site", {106, 32, 160, 16});
    SText_Post = link(this, "SText_Post", {126, 51, 120, 16});
    SText_Post->setText(windowText(texts::makerName));
}

void TForm2::connectHandlers() {
    connect(SText_Site, &StaticText::clicked, this, dispatch([this] { SText_SiteClick(); }));
    connect(SText_Post, &StaticText::clicked, this, dispatch([this] { SText_PostClick(); }));
    connect(keyPreview, &KeyPreview::keyDown, this,
            dispatch([this](int key) { FormKeyDown(key == Qt::Key_Escape ? escapeKey : key); }));
    Memo2->installEventFilter(this);
}

// The help text fills the client area at any size; the about block and the links keep
// their places at its top. The border stays fixed: a size that the frame was dragged to goes
// back to the window's own once the events of the moment are through (a maximizing window
// manager may resize before it says the window is maximized).
void TForm2::resizeEvent(QResizeEvent* event) {
    Memo1->setGeometry(rect());
    QWidget::resizeEvent(event);
    if (size() != clientSize)
        QTimer::singleShot(0, this, [this] {
            if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                size() != clientSize)
                resize(clientSize);
        });
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo2 && event->type() == QEvent::FocusIn)
        dispatch([this] { Memo2Enter(); })();
    return QWidget::eventFilter(watched, event);
}

void TForm2::drawSiteCaption(const std::string& caption) {
    SText_Site->setText(windowText(caption));
}

void TForm2::setSiteHint(const std::string& hint) {
    SText_Site->setToolTip(windowText(hint));
}

void TForm2::setMailHint(const std::string& hint) {
    SText_Post->setToolTip(windowText(hint));
}

// The link as it is built: QUrl sends the blanks of the mail's subject percent-encoded
// (%20), which mail programs decode back into the title. The desktop's answer is not
// looked at.
void TForm2::openLink(const std::string& target) {
    QDesktopServices::openUrl(QUrl(windowText(target)));
}

void TForm2::hideWindow() {
    close();
}

void TForm2::focusHelpText() {
    Memo1->setFocus();
}
