#pragma once

#include "platform/drives.h"

#include <QComboBox>
#include <vector>

// The drive list as drawn: one line per drive with the picture of its kind; which one is
// shown, and what choosing one opens, is the main window's business (DriveList).
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit DriveComboBox(QWidget* parent);

    void showDrives(const std::vector<Drive>& drives);
};
