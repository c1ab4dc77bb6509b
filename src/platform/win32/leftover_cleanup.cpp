#include "platform/page_save.h"
#include "platform/shared/leftover_names.h"
#include "platform/win32/file_io.h"
#include "platform/win32/folder.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"

namespace {

// A save under way holds its temporary file open to nobody else, so one that opens with no
// sharing was left by a killed run. Only the running user's own are taken.
void removeIfLeftOver(const std::wstring& name) {
    const UniqueHandle file(CreateFileW(name.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                                        0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
    const std::optional<FileStatus> status = file ? statusOf(file.get()) : std::nullopt;
    if (status && isPlainFile(*status) && isOwnedBySelf(file.get()))
        deleteOnClose(file.get());
}

} // namespace

void cleanUpAfterKilledRuns(const Folder& folder) {
    for (const std::string& name : namesMatching(folder.longForm, temporaryFilePattern()))
        if (isTemporaryFileName(name))
            removeIfLeftOver(folder.longForm + toUtf16(name));
}
