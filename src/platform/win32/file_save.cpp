#include "base/errors.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"
#include "platform/shared/leftover_names.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/journal.h"
#include "platform/win32/replacement.h"
#include "platform/win32/utf16.h"

namespace {

// The read-only attribute stands for "no write", as it does for every Windows program.
void checkWritable(const PageFile& page) {
    if ((page.status.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw EFCreateError(page.path, "it is read-only");
}

UniqueHandle createTemporaryFile(const PageFile& page, std::wstring& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = page.folder + toUtf16(newTemporaryName());
        UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return {};
}

// Writes and flushes the new content to a temporary file. Gives false when the page must
// be written in place instead: its folder takes no new files.
bool writeReplacement(Replacement& replacement, std::string_view bytes) {
    const PageFile& page = replacement.page;
    replacement.temporaryHandle = createTemporaryFile(page, replacement.temporary);
    if (!replacement.temporaryHandle) {
        const DWORD failure = GetLastError();
        replacement.temporary.clear();
        if (failure == ERROR_ACCESS_DENIED)
            return false;
        throw EWriteError(page.path, win32CauseText(failure));
    }
    if (!writeAll(replacement.temporaryHandle.get(), bytes) ||
        !FlushFileBuffers(replacement.temporaryHandle.get())) {
        const DWORD failure = GetLastError();
        abandonReplacement(replacement);
        throw EWriteError(page.path, win32CauseText(failure));
    }
    return true;
}

// Writes the page in place behind a journal: the page holds its old or its whole new
// content at every moment a later run can see, whatever kill comes between.
void writeInPlace(PageFile& page, std::string_view bytes) {
    if (!isUnchangedSinceRead(page))
        throw EFCreateError(page.path, changedMeanwhile);
    const std::string oldBytes = rereadPage(page);
    if (oldBytes.size() != static_cast<std::size_t>(page.identity().size))
        throw EFCreateError(page.path, changedMeanwhile);
    Journal journal = Journal::keep(page, oldBytes, bytes);
    page.handle.reset();
    UniqueHandle writer;
    try {
        writer = openForWriting(page);
    } catch (const Exception&) {
        journal.discard();
        throw;
    }
    if (!overwriteWhole(writer.get(), bytes)) {
        const DWORD failure = GetLastError();
        // Should the old bytes not go back either, the journal stays for the next run.
        if (overwriteWhole(writer.get(), oldBytes))
            journal.discard();
        throw EWriteError(page.path, win32CauseText(failure));
    }
    journal.discard();
}

} // namespace

void savePage(OpenPage page, std::string_view bytes, SaveBatch& saves,
              std::function<void()> whenInPlace) {
    checkWritable(*page);
    Replacement replacement{std::move(*page), {}, {}, std::move(whenInPlace)};
    // Several hard links share the page's content, and a new file would cut them apart.
    if (replacement.page.status.links == 1 && writeReplacement(replacement, bytes)) {
        saves.add(std::move(replacement), bytes.size());
        return;
    }
    saves.commit();
    writeInPlace(replacement.page, bytes);
    if (replacement.whenInPlace)
        replacement.whenInPlace();
}

void keepPage(OpenPage page, SaveBatch& saves, std::function<void()> whenInPlace) {
    checkWritable(*page);
    saves.add(Replacement{std::move(*page), {}, {}, std::move(whenInPlace)}, 0);
}
