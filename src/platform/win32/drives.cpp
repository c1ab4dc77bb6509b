#include "platform/drives.h"

#include "base/ascii_case.h"
#include "platform/win32/long_path.h"
#include "platform/win32/medium_prompts.h"

#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include <winnetwk.h>

namespace {

std::optional<DriveKind> kindOf(UINT driveType) {
    switch (driveType) {
    case DRIVE_FIXED:
        return DriveKind::Fixed;
    case DRIVE_REMOVABLE:
        return DriveKind::Removable;
    case DRIVE_REMOTE:
        return DriveKind::Network;
    case DRIVE_CDROM:
        return DriveKind::CdRom;
    case DRIVE_RAMDISK:
        return DriveKind::RamDisk;
    default:
        return std::nullopt;
    }
}

// In the user's language's lower case, as the desktop lower-cases its names.
std::string lowerCase(std::wstring text) {
    if (!text.empty())
        LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_LOWERCASE, text.data(),
                      static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()),
                      nullptr, nullptr, 0);
    return toUtf8(text);
}

// The volume's label between square brackets; empty brackets when it cannot be read (a
// CD-ROM drive without a disc), which never asks for the medium.
std::string bracketedLabel(const std::wstring& root) {
    const NoMediumPrompts quiet;
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                               nullptr, 0))
        label[0] = L'\0';
    std::string bracketed = "[";
    bracketed += lowerCase(label);
    bracketed += ']';
    return bracketed;
}

// The network name that the drive ("Z:") is connected to; nothing when it cannot be got.
std::optional<std::string> connectionOf(const std::wstring& drive) {
    std::wstring remote(MAX_PATH, L'\0');
    DWORD length = static_cast<DWORD>(remote.size());
    DWORD result = WNetGetConnectionW(drive.c_str(), remote.data(), &length);
    if (result == ERROR_MORE_DATA) {
        remote.resize(length);
        result = WNetGetConnectionW(drive.c_str(), remote.data(), &length);
    }
    if (result != NO_ERROR)
        return std::nullopt;
    remote.resize(remote.find(L'\0'));
    return lowerCase(remote);
}

// The drive list's line: the letter in lower case and a colon, then what the kind shows.
// A removable drive is not touched to build it.
std::string driveText(const std::string& root, DriveKind kind) {
    const std::string drive = root.substr(0, 2); // "C:"
    const std::string text = lowerAscii(drive);
    if (kind == DriveKind::Removable)
        return text;
    if (kind == DriveKind::Network)
        if (const std::optional<std::string> connection = connectionOf(toUtf16(drive)))
            return text + " " + *connection;
    return text + " " + bracketedLabel(toUtf16(root));
}

} // namespace

std::vector<Drive> listDrives() {
    std::vector<Drive> drives;
    const DWORD letters = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if ((letters & (DWORD{1} << (letter - 'A'))) == 0)
            continue;
        const std::string root{letter, ':', '\\'};
        const std::optional<DriveKind> kind = kindOf(GetDriveTypeW(toUtf16(root).c_str()));
        if (kind)
            drives.push_back({root, driveText(root, *kind), *kind});
    }
    return drives;
}

int driveOfFolder(const std::vector<Drive>& drives, std::string_view folder) {
    if (folder.size() < 2 || folder[1] != ':')
        return -1;
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (lowerAsciiByte(drives[i].root.front()) == lowerAsciiByte(folder.front()))
            return static_cast<int>(i);
    return -1;
}
