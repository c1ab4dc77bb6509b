#include "ui/directory_list_box.h"

#include "ui/file_name_text.h"
#include "ui/line_delegate.h"
#include "window_logic/folder_list.h"

#include <QIcon>
#include <QKeyEvent>

namespace {

constexpr int lineHeight = 16;
constexpr int indentStep = 6;

QIcon folderIcon(FolderLine::Kind kind) {
    switch (kind) {
    case FolderLine::Kind::Ancestor:
        return QIcon(QStringLiteral(":/icons/folder-open.svg"));
    case FolderLine::Kind::Current:
        return QIcon(QStringLiteral(":/icons/folder-current.svg"));
    case FolderLine::Kind::Subfolder:
        break;
    }
    return QIcon(QStringLiteral(":/icons/folder-closed.svg"));
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // Long names are cut rather than scrolled, so that six whole lines stay in view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new LineDelegate(lineHeight, indentStep, LineDelegate::Width::OfText, this));
}

void DirectoryListBox::showLines(const std::vector<FolderLine>& lines, int highlighted) {
    const QIcon icons[] = {folderIcon(FolderLine::Kind::Ancestor),
                           folderIcon(FolderLine::Kind::Current),
                           folderIcon(FolderLine::Kind::Subfolder)};
    clear();
    for (const FolderLine& folder : lines) {
        // Made apart and then added: a line made with the list as its parent searches every
        // line before it, which makes a folder of many subfolders cost the square of their
        // number.
        auto* line =
            new QListWidgetItem(icons[static_cast<int>(folder.kind)], fileNameText(folder.name));
        line->setData(LineDelegate::indentRole, folder.level);
        addItem(line);
        // Highlighted as soon as it is there, so that it is scrolled into view among the
        // lines above it.
        if (count() - 1 == highlighted)
            setCurrentRow(highlighted);
    }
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
