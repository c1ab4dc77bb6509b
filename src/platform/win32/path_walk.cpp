/*
 * Walks a long-form path one name at a time from its root and holds every object it passes, so
 * that nothing on the way can be renamed or removed. Each link met on the way is checked against
 * the owner of what it finally leads to. holdObject opens one object for its attributes and, where
 * allowed, its owner; walkPath builds on it and throws WalkError at the first failure. The owner
 * helpers read an owner SID from a file's security descriptor and compare it with another file's
 * owner, or with the process token's user and default owner.
 */
#include "platform/win32/path_walk.h"

#include "base/causes.h"
#include "platform/folder.h"
#include "platform/win32/file_io.h"
#include "platform/win32/long_path.h"
#include "platform/win32/win32_error.h"

#include <aclapi.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

FileStatus statusOrThrow(HANDLE held) {
    const std::optional<FileStatus> status = statusOf(held);
    if (!status)
        throw WalkError(lastSystemError());
    return *status;
}

UniqueHandle holdOrThrow(const std::wstring& name, DWORD flags) {
    UniqueHandle held = holdObject(name, flags);
    if (!held)
        throw WalkError(lastSystemError());
    return held;
}

} // namespace

UniqueHandle holdObject(const std::wstring& name, DWORD flags) {
    constexpr DWORD allButDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // The owner is read only of links; a folder that lets the user list it but not read
    // its permissions is walked through all the same.
    for (const DWORD access :
         {DWORD{READ_CONTROL | FILE_READ_ATTRIBUTES}, DWORD{FILE_READ_ATTRIBUTES}}) {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all, not only a
        // file.
        UniqueHandle held(CreateFileW(name.c_str(), access, allButDeletion, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
        // Only a refusal of access moves on to the smaller access; success or any other failure
        // ends here, with GetLastError still set for the caller.
        if (held || GetLastError() != ERROR_ACCESS_DENIED)
            return held;
    }
    // Both accesses were refused, so GetLastError still holds ERROR_ACCESS_DENIED from the last
    // try.
    return {};
}

Reached walkPath(const std::wstring& longPath) {
    const std::size_t rootEnd = rootLength(longPath);
    std::wstring here = longPath.substr(0, rootEnd);
    // The root is held with links followed; only the object is set here, and its status is read
    // from it next.
    Reached reached{{}, holdOrThrow(here, 0), {}};
    reached.status = statusOrThrow(reached.object.get());
    for (std::size_t start = rootEnd; start < longPath.size();) {
        // find gives npos once no backslash is left, and min turns that into the path's end: after
        // the root "\\?\C:\" of "\\?\C:\a\b", the steps are "a" and then "b".
        const std::size_t end = std::min(longPath.find(L'\\', start), longPath.size());
        const std::wstring step = longPath.substr(start, end - start);
        // After the last step this passes the size by one, which ends the loop.
        start = end + 1;
        // Doubled backslashes and a trailing one give empty steps, which are skipped.
        if (step.empty())
            continue;
        if (!isFolder(reached.status))
            throw WalkError(systemError(ERROR_DIRECTORY));
        // The separator is added only when here does not already end in one, as a root may.
        if (!here.ends_with(L'\\'))
            here += L'\\';
        here += step;
        // The folder just passed stays held in way, so it cannot be renamed or removed while the
        // walk goes deeper.
        reached.way.push_back(std::move(reached.object));
        // Opened without following a link, so that a link is seen as itself and its own owner can
        // be compared.
        reached.object = holdOrThrow(here, FILE_FLAG_OPEN_REPARSE_POINT);
        reached.status = statusOrThrow(reached.object.get());
        if (!isLink(reached.status))
            continue;
        // The system follows the link, and any chain behind it, to its end.
        UniqueHandle target = holdOrThrow(here, 0);
        const FileStatus targetStatus = statusOrThrow(target.get());
        // An owner that cannot be read counts as another's here too, and the walk throws.
        if (!haveOneOwner(reached.object.get(), target.get()))
            throw WalkError(isFolder(targetStatus) ? PlatformOutcome::foreignFolderLink
                                                   : PlatformOutcome::foreignFileLink);
        // exchange moves the link's handle into way and makes the target the current object, so
        // both stay held while the walk goes on from the target.
        reached.way.push_back(std::exchange(reached.object, std::move(target)));
        reached.status = targetStatus;
        reached.throughLink = true;
    }
    // A trailing backslash asks for a folder: "\\?\C:\a\" with a as a file throws ERROR_DIRECTORY,
    // while a bare root is left alone.
    if (longPath.ends_with(L'\\') && longPath.size() > rootEnd && !isFolder(reached.status))
        throw WalkError(systemError(ERROR_DIRECTORY));
    return reached;
}

namespace {

struct SecurityDescriptor {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Frees the buffer that GetSecurityInfo allocates on every way out; a null pointer is ignored
    // by LocalFree.
    ~SecurityDescriptor() { LocalFree(descriptor); }
};

// The owner's SID points into the descriptor, which must outlive its use.
PSID ownerOf(HANDLE file, SecurityDescriptor& holder) {
    PSID owner = nullptr;
    // On failure nullptr stands for an unreadable owner, which callers count as another's.
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &holder.descriptor) != ERROR_SUCCESS)
        return nullptr;
    return owner;
}

// One piece of the process token's information (TokenUser, TokenOwner), in a buffer sized
// by the system.
std::vector<unsigned char> tokenInformation(TOKEN_INFORMATION_CLASS kind) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
        return {};
    const UniqueHandle token(opened);
    DWORD size = 0;
    // This first call only learns the size; its expected failure is ignored.
    GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    // A size of zero means even the sizing call failed; the empty buffer then tells callers that
    // the token could not be read.
    if (size == 0 || !GetTokenInformation(token.get(), kind, buffer.data(), size, &size))
        return {};
    return buffer;
}

bool isTokenUser(PSID owner) {
    // The SID points into this vector's buffer, so it is compared before the vector goes out of
    // scope.
    const std::vector<unsigned char> user = tokenInformation(TokenUser);
    return !user.empty() &&
           EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

bool isTokenDefaultOwner(PSID owner) {
    const std::vector<unsigned char> defaultOwner = tokenInformation(TokenOwner);
    return !defaultOwner.empty() &&
           EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner);
}

} // namespace

bool haveOneOwner(HANDLE a, HANDLE b) {
    SecurityDescriptor da;
    SecurityDescriptor db;
    const PSID ownerA = ownerOf(a, da);
    const PSID ownerB = ownerOf(b, db);
    // Both descriptors live until the return, so the SIDs stay valid; if either owner cannot be
    // read, the files count as having different owners.
    return ownerA != nullptr && ownerB != nullptr && EqualSid(ownerA, ownerB);
}

bool isOwnedBySelf(HANDLE file) {
    SecurityDescriptor holder;
    const PSID owner = ownerOf(file, holder);
    // The token is opened anew for each check; if the owner or the token cannot be read, the file
    // counts as another's.
    return owner != nullptr && (isTokenUser(owner) || isTokenDefaultOwner(owner));
}
