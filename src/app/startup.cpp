#include "app/startup.h"

#include "app/main_window_role.h"
#include "services/activation.h"
#include "services/dispatch.h"
#include "services/task_bar.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/classic_palette.h"

#include <QApplication>
#include <QIcon>

namespace {

// MAINICON: one 16 and one 32 pixel image; the windows have no icon of their own.
QIcon mainIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/mainicon-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/mainicon-32.png"), QSize(32, 32));
    return icon;
}

} // namespace

void createWindows() {
    QApplication::setWindowIcon(mainIcon());
    // The message boxes too look the same under every desktop theme.
    QApplication::setPalette(classicPalette());
    Form1 = new TForm1;
    dispatch([] { Form1->FormCreate(); })();
    Form2 = new TForm2;
    dispatch([] { Form2->FormCreate(); })();
    Form3 = new TForm3;
    Form3->setFileList(Form1);
    Form1->setViewer(Form3);
    new MainWindowRole(Form1, {Form2, Form3});
    setActivatedInstead(Form1);
    new ActivationHandBack(Form2);
    new ActivationHandBack(Form3);
    new OffTheTaskBar(Form2);
    new OffTheTaskBar(Form3);
}

void destroyWindows() {
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}
