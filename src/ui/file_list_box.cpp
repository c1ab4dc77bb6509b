#include "ui/file_list_box.h"

#include "platform/file_mask.h"
#include "ui/file_name_model.h"
#include "ui/line_delegate.h"

namespace {

constexpr int lineHeight = 13;

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), names_(new FileNameModel(this)), reader_(listMatchingFiles),
      mask_(defaultMask) {
    setModel(names_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new LineDelegate(lineHeight, 0, this));
}

std::string FileListBox::folder() const {
    return folder_ ? folderPath(*folder_) : std::string();
}

void FileListBox::setFolder(OpenFolder folder) {
    showNames(reader_(*folder, mask_));
    folder_ = std::move(folder);
}

void FileListBox::setMask(const std::string& mask) {
    if (mask == mask_)
        return;
    mask_ = mask;
    if (folder_)
        reread();
}

void FileListBox::reread() {
    showNames(reader_(*folder_, mask_));
}

// A list read anew shows its first entries, wherever the old one stood scrolled (the end of
// a batch run leaves it at the last file).
void FileListBox::showNames(std::vector<std::string> names) {
    names_->setNames(std::move(names));
    scrollToTop();
}

std::string FileListBox::selectedName() const {
    const QModelIndex entry = currentIndex();
    if (!entry.isValid() || !selectionModel()->isSelected(entry))
        return {};
    return names_->name(entry.row());
}

int FileListBox::count() const {
    return names_->rowCount();
}

int FileListBox::currentRow() const {
    return currentIndex().row();
}

void FileListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(names_->index(row), command);
}
