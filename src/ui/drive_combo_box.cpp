#include "ui/drive_combo_box.h"

#include "ui/directory_list_box.h"
#include "ui/file_name_text.h"

#include <QIcon>

namespace {

QIcon driveIcon(DriveKind kind) {
    switch (kind) {
    case DriveKind::Removable:
        return QIcon(QStringLiteral(":/icons/drive-removable.svg"));
    case DriveKind::Network:
        return QIcon(QStringLiteral(":/icons/drive-network.svg"));
    case DriveKind::CdRom:
        return QIcon(QStringLiteral(":/icons/drive-cdrom.svg"));
    case DriveKind::RamDisk:
        return QIcon(QStringLiteral(":/icons/drive-ram.svg"));
    case DriveKind::Fixed:
        break;
    }
    return QIcon(QStringLiteral(":/icons/drive-fixed.svg"));
}

} // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
}

void DriveComboBox::setDrives(std::vector<Drive> drives) {
    drives_ = std::move(drives);
    clear();
    for (const Drive& drive : drives_)
        addItem(driveIcon(drive.kind), fileNameText(drive.text));
    shown_ = -1;
}

void DriveComboBox::followFolder(const std::string& folder) {
    shown_ = driveOfFolder(drives_, folder);
    if (shown_ >= 0)
        currentFolders_[drives_[shown_].root] = folder;
    setCurrentIndex(shown_);
}

void DriveComboBox::chooseDrive(int index) {
    if (index == shown_ || index < 0 || index >= static_cast<int>(drives_.size()))
        return;
    shown_ = index;
    setCurrentIndex(index);
    const std::string& root = drives_[index].root;
    const auto remembered = currentFolders_.find(root);
    folders_->openFolder(remembered != currentFolders_.end() ? remembered->second : root);
}
