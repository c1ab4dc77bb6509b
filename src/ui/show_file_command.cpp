// The show-file command of the main window: loads the selected file into the viewer.

#include "platform/file_access.h"
#include "services/message_box.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/file_name_text.h"
#include "ui/textview/text_view.h"

void TForm1::TBut_TextClick() {
    const std::string path = SelectedFile();
    if (!fileExists(path)) {
        messageBox(QStringLiteral("Выбери файл для просмотра !"));
        return;
    }
    // Title and empty text come before the loading: when the file cannot be opened, the
    // viewer is left naming it, empty, with the labels of the file it showed before.
    Form3->setWindowTitle(QStringLiteral("Просмотр файла - ") + fileNameText(path));
    Form3->REdit->clear();
    Form3->REdit->takeBytes(readWholeFile(path));
    Form3->showSize();
    Form3->showLineCount();
    // A viewer already shown is left where it lies, behind other windows or not.
    if (Form3->isHidden()) {
        Form3->show();
        Form3->activateWindow();
    }
}
