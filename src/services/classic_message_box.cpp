#include "services/classic_message_box.h"

#include "services/application_title.h"
#include "services/screen_placement.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

ClassicMessageBox::ClassicMessageBox(Icon icon, const QString& text)
    : QMessageBox(icon, applicationTitle(), text, QMessageBox::Ok) {
    // A file's name is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    button(QMessageBox::Ok)->setIcon(QIcon());
    if (auto* buttons = findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
    if (icon == NoIcon)
        setTextAcrossTheBox();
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
