#include "services/classic_message_box.h"

#include "services/application_title.h"
#include "services/screen_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

namespace {

// What a window manager's title bar needs to show the caption whole, as far as the program
// can tell before the box is framed: the caption in the title font the desktop reports
// (bold, as title bars draw it), with the bar's icon and its three buttons beside it, each
// a square of the bar's height, and that much again at either end of the caption for the
// gaps between them and the bar's ends.
int titleBarWidth(const QString& caption) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int barHeight = metrics.height() + 6;
    constexpr int iconAndButtons = 4;
    return metrics.horizontalAdvance(caption) + (iconAndButtons + 2) * barHeight;
}

} // namespace

ClassicMessageBox::ClassicMessageBox(Icon icon, const QString& text)
    : QMessageBox(icon, applicationTitle(), text, QMessageBox::Ok) {
    // A file's name is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    button(QMessageBox::Ok)->setIcon(QIcon());
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        buttons->setCenterButtons(true);
        holdTheCaptionWhole(*buttons);
    }
    if (icon == NoIcon)
        setTextAcrossTheBox();
}

// Qt sizes the box to its layout's least width, which the button row, spanning the box,
// sets here: a box narrower than its title bar's need would show its caption cut short.
void ClassicMessageBox::holdTheCaptionWhole(QWidget& buttonRow) {
    const QMargins margins = layout()->contentsMargins();
    buttonRow.setMinimumWidth(titleBarWidth(windowTitle()) - margins.left() - margins.right());
}

QLabel* ClassicMessageBox::textLabel() const {
    return findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// Qt's box keeps a column for the icon even without one, an indent and a spacing wide, and
// sets the text beside it, off-centre to the right. Across both columns, as the button row
// is, the text has the same margin on either side.
void ClassicMessageBox::setTextAcrossTheBox() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    QLabel* label = textLabel();
    if (grid == nullptr || label == nullptr)
        return;
    grid->removeWidget(label);
    grid->addWidget(label, 0, 0, 1, grid->columnCount());
}

void ClassicMessageBox::showEvent(QShowEvent* event) {
    // Sizes the box to its text: only now is it known whether the text wraps, or is
    // narrower than the box (a short text under a longer caption) and stands in its middle.
    QMessageBox::showEvent(event);
    if (QLabel* label = textLabel(); label != nullptr && icon() == NoIcon)
        label->setAlignment(Qt::AlignVCenter |
                            (label->wordWrap() ? Qt::AlignLeft : Qt::AlignHCenter));
    // Qt centres a box without a parent on an offset that it guesses for the frame.
    centreOnScreen(*this);
}
