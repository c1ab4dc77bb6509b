/*
 * Compares the owners of open files with each other and with the running process's token. ownerOf
 * reads the owner SID, which lives inside a descriptor freed by the caller's SecurityDescriptor.
 * tokenInformation fetches token data in a buffer the system sizes.
 */
#include "platform/win32/file_owner.h"

#include "platform/win32/unique_handle.h"

#include <aclapi.h>
#include <vector>

namespace {

// Frees the descriptor that GetSecurityInfo allocated when the holder leaves scope, after any SID
// pointing into it has been used.
struct SecurityDescriptor {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ~SecurityDescriptor() { LocalFree(descriptor); }
};

// The owner's SID points into the descriptor, which must outlive its use.
PSID ownerOf(HANDLE file, SecurityDescriptor& holder) {
    PSID owner = nullptr;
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
    // The first call, with no buffer, only learns the size; a size of 0 or a failed second call
    // gives an empty buffer.
    GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), kind, buffer.data(), size, &size))
        return {};
    return buffer;
}

bool isTokenUser(PSID owner) {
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
    // An owner that either handle cannot give counts as a mismatch.
    return ownerA != nullptr && ownerB != nullptr && EqualSid(ownerA, ownerB);
}

bool isOwnedBySelf(HANDLE file) {
    SecurityDescriptor holder;
    const PSID owner = ownerOf(file, holder);
    // The user's own SID is tried first, then the token's default owner.
    return owner != nullptr && (isTokenUser(owner) || isTokenDefaultOwner(owner));
}
