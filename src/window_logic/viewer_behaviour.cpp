#include "window_logic/viewer_behaviour.h"

#include "platform/file_access.h"
#include "window_logic/file_list_steps.h"
#include "window_logic/window_texts.h"

void ViewerBehaviour::showFile(const std::string& path) {
    if (!fileExists(path)) {
        showMessage(texts::noFileToView);
        return;
    }
    // Title and empty text come before the loading: when the file cannot be opened, the
    // viewer is left naming it, empty, with the labels of the file it showed before.
    drawTitle(texts::viewerTitle(path));
    clearText();
    takeText(ViewText::fromFileBytes(readWholeFile(path)));
    showSize();
    showLineCount();
    // A viewer already shown is left where it lies, behind other windows or not.
    if (!isShown())
        showWindow();
}

// The entry is selected before its file is looked at (showEntry), so the main window's
// selection moves even when the file then cannot be shown.
void ViewerBehaviour::N_PrevClick() {
    if (fileList_ != nullptr && fileList_->selectedIndex() > 0)
        fileList_->showEntry(fileList_->selectedIndex() - 1);
    else
        beep();
}

void ViewerBehaviour::N_NextClick() {
    if (fileList_ != nullptr && fileList_->selectedIndex() < fileList_->entryCount() - 1)
        fileList_->showEntry(fileList_->selectedIndex() + 1);
    else
        beep();
}

void ViewerBehaviour::N_WrapClick() {
    setWordWrap(!wordWrap());
    showLineCount();
}

void ViewerBehaviour::N_CloseClick() {
    hideWindow();
}

void ViewerBehaviour::N_CopyClick() {
    copySelection();
}

void ViewerBehaviour::showSize() {
    drawSize(texts::fileSize(textLength()));
}

// The lines as laid out, the last one left out when it is empty: a text ending in a line
// break counts its line breaks, an empty text counts 0.
void ViewerBehaviour::showLineCount() {
    const std::size_t lines = laidOutLines() - (lastLineEmpty() ? 1 : 0);
    drawLineCount(texts::lineCount(wordWrap(), lines));
}
