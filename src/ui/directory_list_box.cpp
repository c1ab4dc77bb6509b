#include "ui/directory_list_box.h"

#include "platform/folder.h"
#include "platform/folder_path.h"
#include "ui/file_list_box.h"
#include "ui/file_name_text.h"
#include "ui/line_delegate.h"

#include <QIcon>
#include <QKeyEvent>

namespace {

constexpr int lineHeight = 16;
constexpr int indentStep = 6;
constexpr int pathRole = Qt::UserRole;

QByteArray bytesOf(const std::string& text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // Long names are cut rather than scrolled, so that six whole lines stay in view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new LineDelegate(lineHeight, indentStep, this));
}

void DirectoryListBox::openFolder(const std::string& folder) {
    // Everything that can fail comes before the first change.
    OpenFolder entered = enterFolder(folder);
    const std::vector<std::string> subfolders = listSubfolders(*entered);
    folder_ = folderPath(*entered);
    files_->setFolder(std::move(entered));
    rebuild(subfolders);
    emit changed();
}

void DirectoryListBox::openHighlighted() {
    const QListWidgetItem* line = currentItem();
    if (line == nullptr)
        return;
    const std::string path = line->data(pathRole).toByteArray().toStdString();
    if (path != folder_)
        openFolder(path);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint()) != nullptr)
        emit openRequested();
}

void DirectoryListBox::rebuild(const std::vector<std::string>& subfolders) {
    const QIcon open(QStringLiteral(":/icons/folder-open.svg"));
    const QIcon current(QStringLiteral(":/icons/folder-current.svg"));
    const QIcon closed(QStringLiteral(":/icons/folder-closed.svg"));
    clear();
    const std::vector<FolderLevel> chain = folderChain(folder_);
    for (std::size_t level = 0; level < chain.size(); ++level) {
        const bool isCurrent = level + 1 == chain.size();
        addLine(chain[level].path, chain[level].name, isCurrent ? current : open,
                static_cast<int>(level));
    }
    setCurrentRow(count() - 1);
    for (const std::string& name : subfolders)
        addLine(joinPath(folder_, name), name, closed, static_cast<int>(chain.size()));
}

void DirectoryListBox::addLine(const std::string& path, const std::string& name, const QIcon& icon,
                               int level) {
    // Made apart and then added: a line made with the list as its parent searches every
    // line before it, which makes a folder of many subfolders cost the square of their number.
    auto* line = new QListWidgetItem(icon, fileNameText(name));
    line->setData(pathRole, bytesOf(path));
    line->setData(LineDelegate::indentRole, level);
    addItem(line);
}
