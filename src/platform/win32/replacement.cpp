#include "platform/win32/replacement.h"

#include "platform/shared/leftover_names.h"
#include "platform/win32/long_path.h"

namespace {

// File systems without what ReplaceFileW carries over (FAT's lack of ACLs, some network
// shares) refuse it; a rename that replaces the page is what is left there.
bool replaceIsUnsupported(DWORD failure) {
    return failure == ERROR_INVALID_PARAMETER || failure == ERROR_NOT_SUPPORTED ||
           failure == ERROR_INVALID_FUNCTION || failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// The attributes a file's owner sets; a file with none of them is a normal one.
bool takeAttributes(HANDLE file, DWORD attributes) {
    constexpr DWORD settable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{}; // times left at 0 stay as they are
    basic.FileAttributes =
        (attributes & settable) != 0 ? attributes & settable : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

} // namespace

SystemResult createTemporaryFile(const std::wstring& folder, TemporaryFile& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.name = folder + toUtf16(newTemporaryName());
        temporary.handle =
            UniqueHandle(CreateFileW(temporary.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (temporary.handle)
            return {};
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    temporary.name.clear();
    return lastSystemError();
}

// ReplaceFileW gives the page's attributes to its new content on Windows, but neither Wine's
// nor a rename does: the new content would stay hidden as its temporary file was.
SystemResult putInPlace(TemporaryFile& temporary, PageFile& page) {
    if (!takeAttributes(temporary.handle.get(), page.status.attributes))
        return lastSystemError();
    temporary.handle.reset();
    page.handle.reset();
    if (ReplaceFileW(page.file.c_str(), temporary.name.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr))
        return {};
    if (replaceIsUnsupported(GetLastError()) &&
        MoveFileExW(temporary.name.c_str(), page.file.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return lastSystemError();
}
