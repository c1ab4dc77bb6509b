#include "services/error_report.h"

#include "base/error_text.h"
#include "services/application_title.h"
#include "services/message_box.h"
#include "services/stale_hover.h"

#include <QMessageBox>
#include <QWidget>

void showErrorReport(std::string_view message) {
    // A list still holding the mouse after a press would swallow the clicks on the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const std::string text = errorReportText(message);
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok);
    // A file's name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    centrePlainOkButton(box);
    box.exec();
    forgetStaleHover();
}
