#include "services/message_box.h"

#include "services/application_title.h"
#include "services/stale_hover.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>

void messageBox(const QString& text) {
    // No parent: the box is centred on the screen and keeps every window of the program
    // disabled while it is open.
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    centrePlainOkButton(box);
    box.exec();
    forgetStaleHover();
}

void centrePlainOkButton(QMessageBox& box) {
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setCenterButtons(true);
}
