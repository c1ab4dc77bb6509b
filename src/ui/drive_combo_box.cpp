/*
 * Fills the drive box from a list of drives. Each line gets the picture of its drive's kind and
 * its name as read through fileNameText, and the box is left with no drive chosen.
 */
#include "ui/drive_combo_box.h"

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
    // Fixed drives break out of the switch to this fallback picture.
    return QIcon(QStringLiteral(":/icons/drive-fixed.svg"));
}

} // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
}

void DriveComboBox::showDrives(const std::vector<Drive>& drives) {
    clear();
    for (const Drive& drive : drives)
        addItem(driveIcon(drive.kind), fileNameText(drive.text));
    // Adding to an empty box makes its first line current, and -1 undoes that, so no drive shows
    // until the main window picks one.
    setCurrentIndex(-1);
}
