/*
 * Keeps the file names as raw bytes and decodes a row's text only when a view asks for the display
 * role.
 */
#include "ui/file_name_model.h"

#include "ui/file_name_text.h"

void FileNameModel::setNames(std::vector<std::string> names) {
    // The reset makes attached views drop every index and selection before the names are swapped.
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int FileNameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileNameModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return fileNameText(name(index.row()));
}

Qt::ItemFlags FileNameModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
