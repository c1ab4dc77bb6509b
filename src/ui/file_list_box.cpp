#include "ui/file_list_box.h"

#include "platform/folder_listing.h"
#include "ui/file_name_text.h"
#include "ui/line_delegate.h"

namespace {

constexpr int lineHeight = 13;
constexpr int nameRole = Qt::UserRole;

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), reader_(listMatchingFiles), mask_("*.htm*") {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new LineDelegate(lineHeight, 0, this));
}

void FileListBox::setFolder(const std::string& folder) {
    showNames(reader_(folder, mask_));
    folder_ = folder;
}

void FileListBox::setMask(const std::string& mask) {
    if (mask == mask_)
        return;
    mask_ = mask;
    if (!folder_.empty())
        reread();
}

void FileListBox::reread() {
    showNames(reader_(folder_, mask_));
}

std::string FileListBox::selectedName() const {
    const QListWidgetItem* entry = currentItem();
    if (entry == nullptr || !entry->isSelected())
        return {};
    return entry->data(nameRole).toByteArray().toStdString();
}

void FileListBox::showNames(const std::vector<std::string>& names) {
    clear();
    for (const std::string& name : names) {
        // The name's own bytes travel with the line, so that a name that is no valid
        // UTF-8 still reaches the file it names.
        const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
        auto* entry = new QListWidgetItem(fileNameText(name), this);
        entry->setData(nameRole, bytes);
    }
}
