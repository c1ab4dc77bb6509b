#include "ui/Unit1.h"

#include "base/closing_steps.h"
#include "base/in_order.h"
#include "optimizer/optimize_options.h"
#include "pass/batch_run.h"
#include "platform/drives.h"
#include "platform/file_mask.h"
#include "platform/folder_path.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "services/application_title.h"
#include "services/dispatch.h"
#include "services/message_box.h"
#include "ui/Unit2.h"
#include "ui/busy_cursor.h"
#include "ui/centred_at_first_show.h"
#include "ui/classic_group_box.h"
#include "ui/classic_palette.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "ui/file_name_text.h"
#include "ui/key_preview.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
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

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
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
    setWindowTitle(applicationTitle());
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
    GBox_Path = place(new ClassicGroupBox(QStringLiteral("  Папка с файлами  "), this), "GBox_Path",
                      {8, 8, 312, 220});
    // Three lines, so that "Папка" stands beside the path field and "Тип" beside the mask.
    Lab_Path =
        place(new QLabel(QStringLiteral("Папка\n\nТип"), GBox_Path), "Lab_Path", {16, 160, 50, 46});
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
    DLBox->setFileList(FLBox);
    DCBox = place(new DriveComboBox(GBox_Path), "DCBox", {16, 24, 136, 22});
    DCBox->setDirList(DLBox);
    DCBox->setDrives(listDrives());
}

void TForm1::createOptionsGroup() {
    GBox_Opt = place(new ClassicGroupBox(QStringLiteral("  Действия  "), this), "GBox_Opt",
                     {8, 232, 312, 104});
    const auto addCheckBox = [this](const char* name, const QString& caption, int top,
                                    bool ticked) {
        auto* box = place(new QCheckBox(caption, GBox_Opt), name, {16, top, 280, 16});
        box->setChecked(ticked);
        return box;
    };
    CBox_Probels = addCheckBox("CBox_Probels",
                               QStringLiteral("Убрать ведущие и ведомые пробелы строк"), 24, true);
    CBox_Empty = addCheckBox("CBox_Empty", QStringLiteral("Убрать пустые строки"), 40, true);
    CBox_Comments = addCheckBox("CBox_Comments", QStringLiteral("Убрать комментарии"), 56, true);
    CBox_Return =
        addCheckBox("CBox_Return", QStringLiteral("Убрать символы перевода строки"), 72, false);
}

void TForm1::createToolBar() {
    ToolBar1 = place(new QWidget(this), "ToolBar1", {16, 344, 296, 22});
    struct Button {
        QToolButton** member;
        const char* name;
        const char* picture;
        QString hint;
        QKeySequence keys; // for the keyboard alone, since the bar takes no focus
    };
    const Button buttons[] = {
        {&TBut_All, "TBut_All", "optimize-all", QStringLiteral("Оптимизировать все файлы"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
        {&TBut_One, "TBut_One", "optimize-one", QStringLiteral("Оптимизировать выбранный файл"),
         QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {&TBut_Brauz, "TBut_Brauz", "browser", QStringLiteral("Просмотр в обозревателе"),
         QKeySequence(Qt::Key_F12)},
        {&TBut_Text, "TBut_Text", "text", QStringLiteral("Просмотр текста"),
         QKeySequence(Qt::Key_F3)},
        {&TBut_Help, "TBut_Help", "help", QStringLiteral("Помощь"), QKeySequence(Qt::Key_F1)},
        {&TBut_Close, "TBut_Close", "close", QStringLiteral("Закрыть"),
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

void TForm1::connectHandlers() {
    connect(TBut_One, &QToolButton::clicked, this, dispatch([this] { TBut_OneClick(); }));
    connect(TBut_All, &QToolButton::clicked, this, dispatch([this] { TBut_AllClick(); }));
    connect(TBut_Brauz, &QToolButton::clicked, this, dispatch([this] { TBut_BrauzClick(); }));
    connect(TBut_Help, &QToolButton::clicked, this, dispatch([this] { TBut_HelpClick(); }));
    connect(TBut_Close, &QToolButton::clicked, this, dispatch([this] { TBut_CloseClick(); }));
    connect(keyPreview, &KeyPreview::keyTyped, this,
            dispatch([this](QChar key) { FormKeyPress(key); }));
    connect(TBut_Text, &QToolButton::clicked, this, dispatch([this] { TBut_TextClick(); }));
    connect(Edit_Mask, &QLineEdit::textChanged, this, dispatch([this] { Edit_MaskChange(); }));
    connect(DLBox, &DirectoryListBox::openRequested, this,
            dispatch([this] { DLBox->openHighlighted(); }));
    connect(DLBox, &DirectoryListBox::changed, this, dispatch([this] {
                DCBox->followFolder(DLBox->folder());
                DLBoxChange();
            }));
    connect(DCBox, &QComboBox::activated, this,
            dispatch([this](int index) { DCBox->chooseDrive(index); }));
}

void TForm1::FormCreate() {
    DLBox->openFolder(workingFolder());
    if (FLBox->count() > 0)
        FLBox->setCurrentRow(0);
}

std::string TForm1::SelectedFile() const {
    const std::string name = FLBox->selectedName();
    return name.empty() ? std::string() : joinPath(FLBox->folder(), name);
}

int TForm1::selectedIndex() const {
    return FLBox->currentRow();
}

int TForm1::entryCount() const {
    return FLBox->count();
}

void TForm1::showEntry(int index) {
    FLBox->setCurrentRow(index);
    TBut_TextClick();
}

void TForm1::setViewer(FileViewer* viewer) {
    viewer_ = viewer;
}

void TForm1::TBut_TextClick() {
    viewer_->showFile(SelectedFile());
}

void TForm1::DLBoxChange() {
    Edit_Path->setText(fileNameText(DLBox->folder()));
    Lab_Count->setText(QStringLiteral("Всего %1 файлов").arg(FLBox->count()));
}

void TForm1::Edit_MaskChange() {
    FLBox->setMask(Edit_Mask->text().toLocal8Bit().toStdString());
}

void TForm1::optimizeSelected(SaveBatch& saves) {
    const std::string name = FLBox->selectedName();
    // The page is opened from the folder held since it was listed.
    const bool found =
        !name.empty() && runPassIfPresent(workList_, pageIn(FLBox->heldFolder(), name),
                                          checkedOptions(), saves, Settling::Complete);
    // Within a batch run a listed file that has gone is passed over without a word.
    if (!found && Tag == 0)
        messageBox(QStringLiteral("Выбери файл для оптимизации !"));
}

void TForm1::TBut_OneClick() {
    // Outside a batch run the pass has saves of its own, complete when it returns.
    SaveBatch saves;
    optimizeSelected(saves);
    saves.commit();
}

void TForm1::TBut_AllClick() {
    if (FLBox->count() == 0) {
        messageBox(QStringLiteral("Папка не содержит файлов !"));
        return;
    }
    cleanUpAfterKilledRuns(*FLBox->heldFolder());
    Tag = 1;
    const BusyCursor busy;
    setPartsEnabled(false);
    SaveBatch saves;
    const ClosingSteps closing([this] {
        setPartsEnabled(true);
        Tag = 0;
        FLBox->reread();
    });
    FLBox->setCurrentRow(0);
    // The pages before a failed one take their new content first; should one of them fail
    // in turn, its error is the one reported, and the pages after it stay untouched.
    try {
        runInOrder(static_cast<std::size_t>(FLBox->count()), [&](std::size_t index) {
            FLBox->setCurrentRow(static_cast<int>(index));
            optimizeSelected(saves);
        });
    } catch (...) {
        saves.commit();
        throw;
    }
    saves.commit();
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

void TForm1::setPartsEnabled(bool enabled) {
    for (QWidget* part :
         {static_cast<QWidget*>(GBox_Path), static_cast<QWidget*>(GBox_Opt), ToolBar1})
        part->setEnabled(enabled);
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

// Neither an empty name nor a file gone meanwhile is looked for: what the desktop makes
// of the request is its own affair, and its answer is not looked at.
void TForm1::TBut_BrauzClick() {
    QDesktopServices::openUrl(localFileUrl(SelectedFile()));
}

void TForm1::TBut_HelpClick() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TForm1::TBut_CloseClick() {
    close();
}

void TForm1::FormKeyPress(QChar key) {
    if (key == QChar(27))
        close();
}
