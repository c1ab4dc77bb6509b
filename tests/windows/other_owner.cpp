/*
 * Makes a symbolic link and checks that it really reaches its target, and hands a file, folder or
 * link to the Users group, confirming this by reading the owner back. Owners are set and read on
 * the object itself: openItself uses backup semantics so folders open too, and it does not follow
 * reparse points. A file's identity is its volume serial number paired with its 64-bit file index.
 */
#include "other_owner.h"

#include <aclapi.h>
#include <cstdint>
#include <optional>
#include <sddl.h>
#include <utility>
#include <windows.h>

namespace {

std::optional<std::pair<DWORD, std::uint64_t>> identityOf(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known =
        file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &information);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!known)
        return std::nullopt;
    // The high index word is shifted up 32 bits and OR-ed with the low one, so high 1 and low 5
    // give 0x100000005.
    return std::pair(information.dwVolumeSerialNumber,
                     (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow);
}

HANDLE openItself(const std::filesystem::path& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

bool setOwner(const std::filesystem::path& path, PSID owner) {
    const HANDLE object = openItself(path, WRITE_OWNER);
    if (object == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, owner,
                                     nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    CloseHandle(object);
    return set;
}

bool hasOwner(const std::filesystem::path& path, PSID expected) {
    const HANDLE object = openItself(path, READ_CONTROL);
    if (object == INVALID_HANDLE_VALUE)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool has = GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                     nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
                     EqualSid(owner, expected);
    LocalFree(descriptor);
    CloseHandle(object);
    return has;
}

} // namespace

// Wine takes a new owner without an error and keeps the old one: only what is read back
// counts.
bool giveToAnotherOwner(const std::filesystem::path& path) {
    PSID users = nullptr;
    // S-1-5-32-545 is the well-known SID of the built-in Users group.
    if (!ConvertStringSidToSidW(L"S-1-5-32-545", &users))
        return false;
    const bool given = setOwner(path, users) && hasOwner(path, users);
    LocalFree(users);
    return given;
}

bool makeLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                        (std::filesystem::is_directory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    // Creation alone is not enough. identityOf opens without FILE_FLAG_OPEN_REPARSE_POINT, so it
    // follows the link, and that must reach the target's volume and index. The first identityOf
    // check keeps two failed lookups, both nullopt, from comparing equal.
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && identityOf(link) &&
           identityOf(link) == identityOf(target);
}
