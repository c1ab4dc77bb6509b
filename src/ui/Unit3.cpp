#include "ui/Unit3.h"

#include "services/beep.h"
#include "services/dispatch.h"
#include "services/message_box.h"
#include "ui/centred_at_first_show.h"
#include "ui/classic_palette.h"
#include "ui/file_name_text.h"
#include "ui/textview/text_view.h"
#include "ui/tool_bar_row.h"
#include "ui/window_font.h"
#include "ui/window_text.h"
#include "window_logic/window_texts.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

TForm3* Form3 = nullptr;

namespace {

QToolButton* toolButton(QWidget* bar, const char* name, const char* picture,
                        std::string_view hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(23, 22);
    button->setAutoRaise(true);
    // The text view is the window's only control that takes the keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture))));
    button->setToolTip(windowText(hint));
    // A button that shows only a picture is named by its hint for a screen reader.
    button->setAccessibleName(windowText(hint));
    return button;
}

QFrame* separator(QWidget* bar, const char* name) {
    auto* line = new QFrame(bar);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(8);
    return line;
}

// A label as wide as its text, which grows and shrinks with each new text.
QLabel* statusLabel(QWidget* bar, const char* name) {
    auto* label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QAction* shortcutEntry(QObject* owner, const char* name, const QKeySequence& keys) {
    auto* entry = new QAction(owner);
    entry->setObjectName(QLatin1String(name));
    entry->setShortcut(keys);
    return entry;
}

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    setUpWindow();
    createToolBar();
    createTextView();
    createShortcuts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes no minimum size from what it holds: the user makes it as small as
    // they like (the tool bar's end is then cut off), and a longer size or count never
    // widens it by itself.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(ToolBar1);
    layout->addWidget(REdit);
    connectHandlers();
}

void TForm3::setUpWindow() {
    setObjectName(QStringLiteral("Form3"));
    // The window's whole size, its frame included. A window manager's frame is known only
    // once the window is shown, and then comes off the client area; without a window
    // manager there is no frame, and the client area is the whole 600 x 450.
    const QSize outerSize(600, 450);
    resize(outerSize);
    new CentredAtFirstShow(this, outerSize);
    setFont(windowFont());
    setPalette(classicPalette());
    setAutoFillBackground(true);
}

void TForm3::createToolBar() {
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(24);
    TBut_Prev = toolButton(ToolBar1, "TBut_Prev", "viewer-prev", texts::previousHint);
    TBut_Next = toolButton(ToolBar1, "TBut_Next", "viewer-next", texts::nextHint);
    TBut_Sep1 = separator(ToolBar1, "TBut_Sep1");
    TBut_Wrap = toolButton(ToolBar1, "TBut_Wrap", "viewer-wrap", texts::wrapHint);
    // Checkable only for its pressed look, which N_WrapClick keeps equal to the word wrap.
    TBut_Wrap->setCheckable(true);
    TBut_Sep2 = separator(ToolBar1, "TBut_Sep2");
    TBut_Close = toolButton(ToolBar1, "TBut_Close", "viewer-close", texts::closeViewerHint);
    Lab_Sep = statusLabel(ToolBar1, "Lab_Sep");
    Lab_Sep->setFixedWidth(24);
    Lab_Size = statusLabel(ToolBar1, "Lab_Size");
    Lab_SCount = statusLabel(ToolBar1, "Lab_SCount");

    auto* row = new ToolBarRow(ToolBar1);
    row->setContentsMargins(0, 1, 0, 1);
    for (QWidget* item :
         std::initializer_list<QWidget*>{TBut_Prev, TBut_Next, TBut_Sep1, TBut_Wrap, TBut_Sep2,
                                         TBut_Close, Lab_Sep, Lab_Size, Lab_SCount})
        row->addWidget(item);
}

void TForm3::createTextView() {
    REdit = new TextView(this);
    REdit->setObjectName(QStringLiteral("REdit"));
    QPalette colours = REdit->palette();
    colours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    REdit->setPalette(colours);
    // The window's focus widget from the start, so it has the focus whenever the window is
    // active.
    REdit->setFocus();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N_Copy = shortcutEntry(this, "N_Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    N_Copy->setText(windowText(texts::copyCaption));
    N_Copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    N_Copy->setShortcutVisibleInContextMenu(true);
    PopupMenu1->addAction(N_Copy);
    // Through the view, Ctrl+C works while the view has the focus, menu closed or not.
    REdit->addAction(N_Copy);
}

void TForm3::createShortcuts() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->hide();
    N_Events = MainMenu1->addMenu(QString());
    N_Events->setObjectName(QStringLiteral("N_Events"));
    N_Events->menuAction()->setVisible(false);
    N_Prev = shortcutEntry(this, "N_Prev", QKeySequence(Qt::CTRL | Qt::Key_Left));
    N_Next = shortcutEntry(this, "N_Next", QKeySequence(Qt::CTRL | Qt::Key_Right));
    N_Wrap = shortcutEntry(this, "N_Wrap", QKeySequence(Qt::CTRL | Qt::Key_W));
    N_Close = shortcutEntry(this, "N_Close", QKeySequence(Qt::Key_Escape));
    for (QAction* entry : {N_Prev, N_Next, N_Wrap, N_Close}) {
        N_Events->addAction(entry);
        // The hidden menu never makes a shortcut active; the window does, wherever the
        // focus is inside it. The text view takes none of these keys, so they win over it.
        addAction(entry);
    }
}

void TForm3::connectHandlers() {
    // A tool button and its shortcut entry share one handler. The handlers are the
    // behaviour's, and are named by its class: a pointer to them as TForm3's members would
    // be called on the behaviour's part of the window as if it were the whole window.
    const auto bind = [this](QToolButton* button, QAction* entry,
                             void (ViewerBehaviour::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                dispatch([this, handler] { (this->*handler)(); }));
        connect(entry, &QAction::triggered, this,
                dispatch([this, handler] { (this->*handler)(); }));
    };
    bind(TBut_Prev, N_Prev, &ViewerBehaviour::N_PrevClick);
    bind(TBut_Next, N_Next, &ViewerBehaviour::N_NextClick);
    bind(TBut_Wrap, N_Wrap, &ViewerBehaviour::N_WrapClick);
    bind(TBut_Close, N_Close, &ViewerBehaviour::N_CloseClick);
    connect(N_Copy, &QAction::triggered, this, dispatch([this] { N_CopyClick(); }));
    connect(REdit, &QWidget::customContextMenuRequested, this, dispatch([this](const QPoint& pos) {
                PopupMenu1->popup(REdit->viewport()->mapToGlobal(pos));
            }));
}

// The path in the title is the system's bytes, which need not be UTF-8: it is read as a
// name is, apart from the title's own words.
void TForm3::drawTitle(const std::string& title) {
    const std::string words = texts::viewerTitle({});
    if (title.starts_with(words))
        setWindowTitle(windowText(words) +
                       fileNameText(std::string_view(title).substr(words.size())));
    else
        setWindowTitle(windowText(title));
}

void TForm3::clearText() {
    REdit->clear();
}

void TForm3::takeText(ViewText shown) {
    REdit->takeText(std::move(shown));
}

std::size_t TForm3::textLength() const {
    return static_cast<std::size_t>(REdit->textLength());
}

std::size_t TForm3::laidOutLines() const {
    return static_cast<std::size_t>(REdit->lineCount());
}

bool TForm3::lastLineEmpty() const {
    return REdit->lastLineEmpty();
}

bool TForm3::wordWrap() const {
    return REdit->wordWrap();
}

// TBut_Wrap is checkable only for its pressed look, which follows the word wrap.
void TForm3::setWordWrap(bool on) {
    REdit->setWordWrap(on);
    TBut_Wrap->setChecked(on);
}

void TForm3::drawSize(const std::string& size) {
    Lab_Size->setText(windowText(size));
}

void TForm3::drawLineCount(const std::string& count) {
    Lab_SCount->setText(windowText(count));
}

bool TForm3::isShown() const {
    return !isHidden();
}

void TForm3::showWindow() {
    show();
    activateWindow();
}

void TForm3::hideWindow() {
    close();
}

void TForm3::copySelection() {
    REdit->copy();
}

void TForm3::showMessage(std::string_view message) {
    messageBox(windowText(message));
}

void TForm3::beep() {
    ::beep();
}
