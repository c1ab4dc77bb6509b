#include "ui/file_list_box.h"

#include "ui/file_name_model.h"
#include "ui/line_delegate.h"

namespace {

constexpr int lineHeight = 13;

} // namespace

FileListBox::FileListBox(QWidget* parent) : QListView(parent), names_(new FileNameModel(this)) {
    setModel(names_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new LineDelegate(lineHeight, 0, LineDelegate::Width::OfList, this));
}

// A list read anew shows its first entries, wherever the old one stood scrolled (the end of
// a batch run leaves it at the last file).
void FileListBox::showNames(const std::vector<std::string>& names) {
    names_->setNames(names);
    scrollToTop();
}

int FileListBox::count() const {
    return names_->rowCount();
}

int FileListBox::currentRow() const {
    return currentIndex().row();
}

bool FileListBox::isRowSelected(int row) const {
    return selectionModel()->isSelected(names_->index(row));
}

void FileListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(names_->index(row), command);
}
