// The drive list on Windows: every drive the system reports whose kind it knows, in letter
// order, each line as the list shows it, and the drive that holds a folder.
#include "base/ascii_case.h"
#include "platform/drives.h"
#include "platform/folder_path.h"
#include "platform/win32/long_path.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

bool isKnownKind(UINT type) {
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

// What Wine's prefix and any Windows have: C:, a fixed disk.
TEST(DriveList, EveryDriveTheSystemReportsInLetterOrder) {
    const std::vector<Drive> drives = listDrives();
    std::string roots;
    for (const Drive& drive : drives) {
        ASSERT_EQ(drive.root.size(), 3u) << drive.text;
        EXPECT_EQ(drive.root.substr(1), ":\\");
        EXPECT_TRUE(drive.root.front() >= 'A' && drive.root.front() <= 'Z') << drive.root;
        EXPECT_EQ(drive.text.substr(0, 2), lowerAscii(drive.root.substr(0, 2)));
        roots += drive.root;
    }
    std::string reported;
    const DWORD letters = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root{letter, ':', '\\'};
        if ((letters & (DWORD{1} << (letter - 'A'))) != 0 &&
            isKnownKind(GetDriveTypeA(root.c_str())))
            reported += root;
    }
    EXPECT_EQ(roots, reported);
    ASSERT_FALSE(drives.empty());
}

// Wine's drives have no label: its line there is "c: []".
TEST(DriveList, AFixedDiskShowsItsLabelInLowerCase) {
    const std::vector<Drive> drives = listDrives();
    const int c = driveOfFolder(drives, "C:\\");
    ASSERT_GE(c, 0);
    EXPECT_EQ(drives[c].kind, DriveKind::Fixed);
    wchar_t label[MAX_PATH + 1] = {};
    ASSERT_TRUE(
        GetVolumeInformationW(L"C:\\", label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(drives[c].text, "c: [" + lowerAscii(toUtf8(label)) + "]");
}

TEST(DriveList, AFolderIsOnTheDriveOfItsLetter) {
    const std::vector<Drive> drives{{"C:\\", "c: [system]", DriveKind::Fixed},
                                    {"D:\\", "d: []", DriveKind::CdRom},
                                    {"Z:\\", "z: \\\\server\\share", DriveKind::Network}};
    const std::pair<std::string, int> cases[] = {
        {"C:\\", 0},
        {"C:\\Web", 0},
        {"c:\\web", 0},
        {"D:\\", 1},
        {"z:\\a\\b", 2},
        {"Q:\\Web", -1},
        {"\\\\server\\share", -1},
        {"", -1},
    };
    for (const auto& [folder, drive] : cases)
        EXPECT_EQ(driveOfFolder(drives, folder), drive) << folder;
    // The drive of a folder as entering writes it, whatever case it was given in.
    const std::vector<Drive> listed = listDrives();
    const int c = driveOfFolder(listed, folderPath(*enterFolder("c:\\")));
    ASSERT_GE(c, 0);
    EXPECT_EQ(listed[c].root, "C:\\");
}

} // namespace
