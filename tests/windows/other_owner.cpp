#include "other_owner.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

namespace {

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
    if (!ConvertStringSidToSidW(L"S-1-5-32-545", &users))
        return false;
    const bool given = setOwner(path, users) && hasOwner(path, users);
    LocalFree(users);
    return given;
}
