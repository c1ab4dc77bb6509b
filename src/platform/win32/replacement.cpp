#include "platform/win32/replacement.h"

#include "platform/shared/leftover_names.h"
#include "platform/win32/utf16.h"

namespace {

// File systems without what ReplaceFileW carries over (FAT's lack of ACLs, some network
// shares) refuse it; a rename that replaces the page is what is left there.
bool replaceIsUnsupported(DWORD failure) {
    return failure == ERROR_INVALID_PARAMETER || failure == ERROR_NOT_SUPPORTED ||
           failure == ERROR_INVALID_FUNCTION || failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

} // namespace

bool createTemporaryFile(const std::wstring& folder, TemporaryFile& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = folder + toUtf16(newTemporaryName());
        temporary.handle =
            UniqueHandle(CreateFileW(temporary.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (temporary.handle)
            return true;
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    temporary.name.clear();
    return false;
}

bool putInPlace(const std::wstring& temporary, const std::wstring& page) {
    if (ReplaceFileW(page.c_str(), temporary.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return true;
    return replaceIsUnsupported(GetLastError()) &&
           MoveFileExW(temporary.c_str(), page.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
