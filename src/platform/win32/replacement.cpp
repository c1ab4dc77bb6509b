#include "platform/win32/replacement.h"

#include "base/errors.h"
#include "platform/win32/cause_text.h"

namespace {

// File systems without what ReplaceFileW carries over (FAT's lack of ACLs, some network
// shares) refuse it; a rename that replaces the page is what is left there.
bool replaceIsUnsupported(DWORD failure) {
    return failure == ERROR_INVALID_PARAMETER || failure == ERROR_NOT_SUPPORTED ||
           failure == ERROR_INVALID_FUNCTION || failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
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

} // namespace

void completeReplacement(Replacement& replacement) {
    PageFile& page = replacement.page;
    if (replacement.temporary.empty()) {
        page.handle.reset();
        return;
    }
    if (!isUnchangedSinceRead(page)) {
        abandonReplacement(replacement);
        throw EFCreateError(page.path, changedMeanwhile);
    }
    replacement.temporaryHandle.reset();
    page.handle.reset();
    if (!putInPlace(replacement.temporary, page.file)) {
        const DWORD failure = GetLastError();
        abandonReplacement(replacement);
        throw EFCreateError(page.path, win32CauseText(failure));
    }
    replacement.temporary.clear();
}

void abandonReplacement(Replacement& replacement) {
    if (replacement.temporary.empty())
        return;
    replacement.temporaryHandle.reset();
    DeleteFileW(replacement.temporary.c_str());
    replacement.temporary.clear();
}
