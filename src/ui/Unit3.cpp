#include "ui/Unit3.h"

#include "platform/file_access.h"
#include "services/beep.h"
#include "services/dispatch.h"
#include "services/message_box.h"
#include "ui/centred_at_first_show.h"
#include "ui/classic_palette.h"
#include "window_logic/file_list_steps.h"
#include "ui/file_name_text.h"
#include "ui/textview/text_view.h"
#include "ui/tool_bar_row.h"
#include "ui/window_font.h"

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

QToolButton* toolButton(QWidget* bar, const char* name, const char* picture, const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(23, 22);
    button->setAutoRaise(true);
    // The text view is the window's only control that takes the keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture))));
    button->setToolTip(hint);
    // A button that shows only a picture is named by its hint for a screen reader.
    button->setAccessibleName(hint);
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
    TBut_Prev = toolButton(ToolBar1, "TBut_Prev", "viewer-prev",
                           QStringLiteral("Предыдущий файл (Ctrl+Влево)"));
    TBut_Next = toolButton(ToolBar1, "TBut_Next", "viewer-next",
                           QStringLiteral("Следующий файл (Ctrl+Вправо)"));
    TBut_Sep1 = separator(ToolBar1, "TBut_Sep1");
    TBut_Wrap =
        toolButton(ToolBar1, "TBut_Wrap", "viewer-wrap", QStringLiteral("Перенос строк (Ctrl+W)"));
    // Checkable only for its pressed look, which N_WrapClick keeps equal to the word wrap.
    TBut_Wrap->setCheckable(true);
    TBut_Sep2 = separator(ToolBar1, "TBut_Sep2");
    TBut_Close = toolButton(ToolBar1, "TBut_Close", "viewer-close",
                            QStringLiteral("Закрыть просмотр (Escape)"));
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
    N_Copy->setText(QStringLiteral("Копировать"));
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
    // A tool button and its shortcut entry share one handler.
    const auto bind = [this](QToolButton* button, QAction* entry, void (TForm3::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                dispatch([this, handler] { (this->*handler)(); }));
        connect(entry, &QAction::triggered, this,
                dispatch([this, handler] { (this->*handler)(); }));
    };
    bind(TBut_Prev, N_Prev, &TForm3::N_PrevClick);
    bind(TBut_Next, N_Next, &TForm3::N_NextClick);
    bind(TBut_Wrap, N_Wrap, &TForm3::N_WrapClick);
    bind(TBut_Close, N_Close, &TForm3::N_CloseClick);
    connect(N_Copy, &QAction::triggered, this, dispatch([this] { N_CopyClick(); }));
    connect(REdit, &QWidget::customContextMenuRequested, this, dispatch([this](const QPoint& pos) {
                PopupMenu1->popup(REdit->viewport()->mapToGlobal(pos));
            }));
}

void TForm3::setFileList(FileListSteps* fileList) {
    fileList_ = fileList;
}

void TForm3::showFile(const std::string& path) {
    if (!fileExists(path)) {
        messageBox(QStringLiteral("Выбери файл для просмотра !"));
        return;
    }
    // Title and empty text come before the loading: when the file cannot be opened, the
    // viewer is left naming it, empty, with the labels of the file it showed before.
    setWindowTitle(QStringLiteral("Просмотр файла - ") + fileNameText(path));
    REdit->clear();
    REdit->takeBytes(readWholeFile(path));
    showSize();
    showLineCount();
    // A viewer already shown is left where it lies, behind other windows or not.
    if (isHidden()) {
        show();
        activateWindow();
    }
}

// The entry is selected before its file is looked at (showEntry), so the main window's
// selection moves even when the file then cannot be shown.
void TForm3::N_PrevClick() {
    if (fileList_ != nullptr && fileList_->selectedIndex() > 0)
        fileList_->showEntry(fileList_->selectedIndex() - 1);
    else
        beep();
}

void TForm3::N_NextClick() {
    if (fileList_ != nullptr && fileList_->selectedIndex() < fileList_->entryCount() - 1)
        fileList_->showEntry(fileList_->selectedIndex() + 1);
    else
        beep();
}

void TForm3::N_WrapClick() {
    REdit->setWordWrap(!REdit->wordWrap());
    TBut_Wrap->setChecked(REdit->wordWrap());
    showLineCount();
}

void TForm3::N_CloseClick() {
    close();
}

void TForm3::N_CopyClick() {
    REdit->copy();
}

void TForm3::showSize() {
    Lab_Size->setText(QStringLiteral("Размер файла -  %1 Байт.    ").arg(REdit->textLength()));
}

// The lines as laid out, the last one left out when it is empty: a text ending in a line
// break counts its line breaks, an empty text counts 0.
void TForm3::showLineCount() {
    const qsizetype lines = REdit->lineCount() - (REdit->lastLineEmpty() ? 1 : 0);
    Lab_SCount->setText((REdit->wordWrap() ? QStringLiteral("Всего строк с учетом переноса -  ")
                                           : QStringLiteral("Всего строк без учета переноса -  ")) +
                        QString::number(lines));
}
