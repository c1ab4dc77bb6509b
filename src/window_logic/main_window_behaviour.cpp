#include "window_logic/main_window_behaviour.h"

#include "base/closing_steps.h"
#include "base/in_order.h"
#include "optimizer/optimize_options.h"
#include "pass/batch_run.h"
#include "platform/folder_path.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "window_logic/file_viewer.h"
#include "window_logic/window_texts.h"

MainWindowBehaviour::MainWindowBehaviour(std::vector<Drive> drives) : drives_(std::move(drives)) {}

void MainWindowBehaviour::FormCreate() {
    openFolder(workingFolder());
    if (files_.count() > 0)
        selectFileEntry(0);
}

std::string MainWindowBehaviour::selectedName() const {
    const int entry = fileListCursor();
    if (entry < 0 || entry >= files_.count() || !fileEntrySelected(entry))
        return {};
    return files_.names()[static_cast<std::size_t>(entry)];
}

std::string MainWindowBehaviour::SelectedFile() const {
    const std::string name = selectedName();
    return name.empty() ? std::string() : joinPath(files_.folder(), name);
}

int MainWindowBehaviour::selectedIndex() const {
    return fileListCursor();
}

int MainWindowBehaviour::entryCount() const {
    return files_.count();
}

void MainWindowBehaviour::showEntry(int index) {
    selectFileEntry(index);
    TBut_TextClick();
}

void MainWindowBehaviour::TBut_TextClick() {
    viewer_->showFile(SelectedFile());
}

void MainWindowBehaviour::DLBoxChange() {
    drawPath(folders_.folder());
    drawCount(texts::fileCount(static_cast<std::size_t>(files_.count())));
}

// The count label keeps the number taken at the last change of folder.
void MainWindowBehaviour::Edit_MaskChange(const std::string& maskText) {
    if (files_.setMask(maskText))
        showFileNames();
}

void MainWindowBehaviour::optimizeSelected(SaveBatch& saves) {
    const std::string name = selectedName();
    // The page is opened from the folder held since it was listed.
    const bool found =
        !name.empty() && runPassIfPresent(workList_, pageIn(files_.heldFolder(), name),
                                          checkedOptions(), saves, Settling::Complete);
    // Within a batch run a listed file that has gone is passed over without a word.
    if (!found && Tag == 0)
        showMessage(texts::noFileToOptimize);
}

void MainWindowBehaviour::TBut_OneClick() {
    // Outside a batch run the pass has saves of its own, complete when it returns.
    SaveBatch saves;
    optimizeSelected(saves);
    saves.commit();
}

void MainWindowBehaviour::TBut_AllClick() {
    if (files_.count() == 0) {
        showMessage(texts::folderHasNoFiles);
        return;
    }
    cleanUpAfterKilledRuns(*files_.heldFolder());
    Tag = 1;
    setPartsEnabled(false);
    SaveBatch saves;
    const ClosingSteps closing([this] {
        setPartsEnabled(true);
        Tag = 0;
        files_.reread();
        showFileNames();
    });
    selectFileEntry(0);
    // The pages before a failed one take their new content first; should one of them fail
    // in turn, its error is the one reported, and the pages after it stay untouched.
    try {
        runInOrder(static_cast<std::size_t>(files_.count()), [&](std::size_t index) {
            selectFileEntry(static_cast<int>(index));
            optimizeSelected(saves);
        });
    } catch (...) {
        saves.commit();
        throw;
    }
    saves.commit();
}

// Neither an empty name nor a file gone meanwhile is looked for: what the desktop makes
// of the request is its own affair.
void MainWindowBehaviour::TBut_BrauzClick() {
    openWithDesktop(SelectedFile());
}

void MainWindowBehaviour::TBut_HelpClick() {
    showHelpWindow();
}

void MainWindowBehaviour::TBut_CloseClick() {
    closeWindow();
}

void MainWindowBehaviour::FormKeyPress(char32_t key) {
    if (key == 27)
        closeWindow();
}

// The lists are drawn in the order they took the folder: the file list read it, the folder
// list was built from it, the drive list followed; the path and count come last, so that
// they describe what the file list has just read.
void MainWindowBehaviour::openFolder(const std::string& folder) {
    folders_.open(folder);
    showFileNames();
    drawFolderLines(folders_.lines(), folders_.currentLine());
    drives_.followFolder(folders_.folder());
    drawDrive(drives_.shown());
    DLBoxChange();
}

void MainWindowBehaviour::openFolderLine(int line) {
    if (!folders_.opensAnotherFolder(line))
        return;
    // A copy: opening the folder rebuilds the lines.
    const std::string folder = folders_.lines()[static_cast<std::size_t>(line)].path;
    openFolder(folder);
}

// The chosen drive stays shown when its folder cannot be entered.
void MainWindowBehaviour::chooseDrive(int index) {
    const std::optional<std::string> folder = drives_.choose(index);
    if (!folder)
        return;
    drawDrive(drives_.shown());
    openFolder(*folder);
}

void MainWindowBehaviour::showFileNames() {
    drawFileNames(files_.names());
}
