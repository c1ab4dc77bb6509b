#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

// The file list's lines: one file name per row, kept as the folder gave its bytes. A new
// set of names replaces the old one in one reset, and a row's text is made only when the
// row is drawn or searched, so that a folder of many thousand files costs one pass.
class FileNameModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void setNames(std::vector<std::string> names);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    const std::string& name(int row) const { return names_[static_cast<std::size_t>(row)]; }

    std::vector<std::string> names_;
};
