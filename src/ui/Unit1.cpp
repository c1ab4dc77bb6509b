#include "ui/Unit1.h"

#include "optimizer/optimize_options.h"
#include "platform/file_mask.h"
#include "services/dispatch.h"
#include "services/message_box.h"
#include "ui/Unit2.h"
#include "ui/centred_at_first_show.h"
#include "ui/classic_group_box.h"
#include "ui/classic_palette.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "ui/file_name_text.h"
#include "ui/key_preview.h"
#include "ui/window_font.h"
#include "ui/window_text.h"
#include "window_logic/window_texts.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

TForm1* Form1 = nullptr;

namespace {

const QColor navy(0, 0, 128);
const QColor maskBackground(224, 224, 224);

template <class Control> Control* place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

void setBackground(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

} // namespace

TForm1::TForm1(std::vector<Drive> drives, QWidget* parent)
    : QWidget(parent), MainWindowBehaviour(std::move(drives)) {
    setUpWindow();
    createPathGroup();
    createListControls();
    createOptionsGroup();
    createToolBar();
    nameControlsForScreenReaders();
    setTabOrderChain();
    keyPreview = new KeyPreview(this);
    connectHandlers();
}

void TForm1::setUpWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowText(texts::applicationTitle));
    // Fixed single border: a close box and a minimize button, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(330, 373);
    setFont(windowFont());
    QPalette colours = classicPalette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        colours.setColor(role, navy);
    setPalette(colours);
    setAutoFillBackground(true);
    new CentredAtFirstShow(this);
}

void TForm1::createPathGroup() {
    GBox_Path = place(new ClassicGroupBox(windowText(texts::pathGroup), this), "GBox_Path",
                      {8, 8, 312, 220});
    // Three lines, so that "Папка" stands beside the path field and "Тип" beside the mask.
    Lab_Path =
        place(new QLabel(windowText(texts::pathLabel), GBox_Path), "Lab_Path", {16, 160, 50, 46});
    Lab_Path->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Edit_Path = place(new QLineEdit(GBox_Path), "Edit_Path", {60, 160, 236, 22});
    Edit_Path->setReadOnly(true);
    setBackground(Edit_Path, palette().color(QPalette::Window));

    Edit_Mask =
        place(new QLineEdit(QString::fromLatin1(defaultMask.data(), defaultMask.size()), GBox_Path),
              "Edit_Mask", {60, 186, 92, 22});
    Edit_Mask->setMaxLength(8);
    setBackground(Edit_Mask, maskBackground);

    Lab_Count = place(new QLabel(GBox_Path), "Lab_Count", {160, 186, 136, 22});
    Lab_Count->setAlignment(Qt::AlignCenter);
}

void TForm1::createListControls() {
    FLBox = place(new FileListBox(GBox_Path), "FLBox", {160, 24, 136, 127});
    DLBox = place(new DirectoryListBox(GBox_Path), "DLBox", {16, 50, 136, 100});
    DCBox = place(new DriveComboBox(GBox_Path), "DCBox", {16, 24, 136, 22});
    DCBox->showDrives(driveList().drives());
}

void TForm1::createOptionsGroup() {
    GBox_Opt = place(new ClassicGroupBox(windowText(texts::optionsGroup), this), "GBox_Opt",
                     {8, 232, 312, 104});
    const auto addCheckBox = [this](const char* name, std::string_view caption, int top,
                                    bool ticked) {
        auto* box = place(new QCheckBox(windowText(caption), GBox_Opt), name, {16, top, 280, 16});
        box->setChecked(ticked);
        return box;
    };
    CBox_Probels = addCheckBox("CBox_Probels", texts::trimCaption, 24, true);
    CBox_Empty = addCheckBox("CBox_Empty", texts::emptyLinesCaption, 40, true);
    CBox_Comments = addCheckBox("CBox_Comments", texts::commentsCaption, 56, true);
    CBox_Return = addCheckBox("CBox_Return", texts::lineBreaksCaption, 72, false);
}

void TForm1::createToolBar() {
    ToolBar1 = place(new QWidget(this), "ToolBar1", {16, 344, 296, 22});
    struct Button {
        QToolButton** member;
        const char* name;
        const char* picture;
        QString hint;
        QKeySequence keys;         // for the keyboard alone, since the bar takes no focus
        QKeySequence keypadKeys{}; // the same with the keypad's Enter, where keys use Enter
    };
    const Button buttons[] = {
        {&TBut_All, "TBut_All", "optimize-all", windowText(texts::optimizeAllHint),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter)},
        {&TBut_One, "TBut_One", "optimize-one", windowText(texts::optimizeOneHint),
         QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        {&TBut_Brauz, "TBut_Brauz", "browser", windowText(texts::browserHint),
         QKeySequence(Qt::Key_F12)},
        {&TBut_Text, "TBut_Text", "text", windowText(texts::textHint), QKeySequence(Qt::Key_F3)},
        {&TBut_Help, "TBut_Help", "help", windowText(texts::helpHint), QKeySequence(Qt::Key_F1)},
        {&TBut_Close, "TBut_Close", "close", windowText(texts::closeHint),
         QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    // Three pairs: 8 pixels inside a pair, 16 between pairs; the gaps are empty labels.
    int left = 0;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) {
            const int gap = i % 2 == 1 ? 8 : 16;
            place(new QLabel(ToolBar1), qPrintable(QStringLiteral("Lab_Sep%1").arg(i)),
                  {left, 0, gap, 22});
            left += gap;
        }
        auto* button = place(new QToolButton(ToolBar1), buttons[i].name, {left, 0, 40, 22});
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(20, 16));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(buttons[i].picture)));
        button->setToolTip(buttons[i].hint);
        // A screen reader tells the key as the button's accelerator; the hint stays as it is.
        button->setShortcut(buttons[i].keys);
        // A button holds one key; the keypad's Enter is a key of its own to Qt, and the
        // keyboard's two Enter keys do the same everywhere else.
        if (!buttons[i].keypadKeys.isEmpty())
            connect(new QShortcut(buttons[i].keypadKeys, this), &QShortcut::activated, button,
                    &QToolButton::click);
        // A button that shows only a picture is named by its hint for a screen reader.
        button->setAccessibleName(buttons[i].hint);
        *buttons[i].member = button;
        left += 40;
    }
}

void TForm1::setTabOrderChain() {
    QWidget* const order[] = {FLBox,        Edit_Path,  Edit_Mask,     DCBox,      DLBox,
                              CBox_Probels, CBox_Empty, CBox_Comments, CBox_Return};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The file list has the focus once the window is active.
    FLBox->setFocus();
}

// The window's own events and its controls' reach the handlers through dispatch alone.
void TForm1::connectHandlers() {
    connect(TBut_One, &QToolButton::clicked, this, dispatch([this] { TBut_OneClick(); }));
    connect(TBut_All, &QToolButton::clicked, this, dispatch([this] { TBut_AllClick(); }));
    connect(TBut_Brauz, &QToolButton::clicked, this, dispatch([this] { TBut_BrauzClick(); }));
    connect(TBut_Help, &QToolButton::clicked, this, dispatch([this] { TBut_HelpClick(); }));
    connect(TBut_Close, &QToolButton::clicked, this, dispatch([this] { TBut_CloseClick(); }));
    connect(keyPreview, &KeyPreview::keyTyped, this,
            dispatch([this](QChar key) { FormKeyPress(key.unicode()); }));
    connect(TBut_Text, &QToolButton::clicked, this, dispatch([this] { TBut_TextClick(); }));
    connect(Edit_Mask, &QLineEdit::textChanged, this, dispatch([this](const QString& mask) {
                Edit_MaskChange(mask.toUtf8().toStdString());
            }));
    connect(DLBox, &DirectoryListBox::openRequested, this,
            dispatch([this] { openFolderLine(highlightedFolderLine()); }));
    connect(DCBox, &QComboBox::activated, this,
            dispatch([this](int index) { chooseDrive(index); }));
}

// One label stands beside both fields and the lists have none on the screen: a screen
// reader gets each control's own name.
void TForm1::nameControlsForScreenReaders() {
    Edit_Path->setAccessibleName(QStringLiteral("Папка"));
    Edit_Mask->setAccessibleName(QStringLiteral("Тип"));
    DCBox->setAccessibleName(QStringLiteral("Диск"));
    DLBox->setAccessibleName(QStringLiteral("Папки"));
    FLBox->setAccessibleName(QStringLiteral("Файлы"));
    Lab_Count->setAccessibleName(QStringLiteral("Число файлов"));
}

void TForm1::drawPath(const std::string& folder) {
    Edit_Path->setText(fileNameText(folder));
}

void TForm1::drawCount(const std::string& count) {
    Lab_Count->setText(windowText(count));
}

void TForm1::drawFileNames(const std::vector<std::string>& names) {
    FLBox->showNames(names);
}

void TForm1::drawFolderLines(const std::vector<FolderLine>& lines, int highlighted) {
    DLBox->showLines(lines, highlighted);
}

void TForm1::drawDrive(int index) {
    DCBox->setCurrentIndex(index);
}

int TForm1::fileListCursor() const {
    return FLBox->currentRow();
}

bool TForm1::fileEntrySelected(int index) const {
    return FLBox->isRowSelected(index);
}

void TForm1::selectFileEntry(int index) {
    FLBox->setCurrentRow(index);
}

int TForm1::highlightedFolderLine() const {
    return DLBox->currentRow();
}

// Each pass reads the ticks anew; the window takes no input while the pass runs, so
// reading them once before the steps sees what each step would see.
OptimizeOptions TForm1::checkedOptions() const {
    OptimizeOptions options;
    options.trim = CBox_Probels->isChecked();
    options.emptyLines = CBox_Empty->isChecked();
    options.comments = CBox_Comments->isChecked();
    options.lineBreaks = CBox_Return->isChecked();
    return options;
}

// The busy pointer is up before the first part goes off and down after the last comes on.
void TForm1::setPartsEnabled(bool enabled) {
    if (!enabled)
        busy_.emplace();
    for (QWidget* part :
         {static_cast<QWidget*>(GBox_Path), static_cast<QWidget*>(GBox_Opt), ToolBar1})
        part->setEnabled(enabled);
    if (enabled)
        busy_.reset();
}

void TForm1::showMessage(std::string_view message) {
    messageBox(windowText(message));
}

namespace {

// The path's own bytes, percent-encoded: a name that is not UTF-8 (code page 1251, say)
// would reach the desktop as replacement characters through a QString, naming no file.
QUrl localFileUrl(const std::string& path) {
    if (path.empty())
        return {};
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

} // namespace

// The desktop's answer is not looked at.
void TForm1::openWithDesktop(const std::string& path) {
    QDesktopServices::openUrl(localFileUrl(path));
}

void TForm1::showHelpWindow() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::closeWindow() {
    close();
}
