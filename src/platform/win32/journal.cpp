#include "platform/win32/journal.h"

#include "base/errors.h"
#include "platform/save_batch.h"
#include "platform/shared/journal_format.h"
#include "platform/shared/leftover_names.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/utf16.h"

#include <optional>

namespace {

std::wstring journalOf(const PageFile& page) {
    return page.folder + toUtf16(journalName(page.identity().volume, page.identity().file));
}

// A journal nobody holds: a save under way keeps its own open to nobody else.
UniqueHandle openLeftOver(const std::wstring& journal) {
    return UniqueHandle(CreateFileW(journal.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::optional<JournalContent> readJournal(HANDLE journal) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(journal, &size) || size.QuadPart <= 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD read = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
        if (!ReadFile(journal, bytes.data() + got, want, &read, nullptr) || read == 0)
            return std::nullopt;
        got += read;
    }
    return readJournalContent(bytes);
}

// Writes the journal's new bytes over a page that a killed write left partly written; a
// page that another program has written since keeps its content.
void replay(PageFile& page, const JournalContent& journal) {
    const std::string now = rereadPage(page);
    if (now == journal.newBytes || !isPartlyWritten(now, journal.oldBytes, journal.newBytes))
        return;
    page.handle.reset();
    {
        const UniqueHandle writer = openForWriting(page);
        if (!overwriteWhole(writer.get(), journal.newBytes))
            throw EWriteError(page.path, win32CauseText(GetLastError()));
    }
    reopenForReading(page);
}

} // namespace

Journal Journal::keep(const PageFile& page, std::string_view oldBytes, std::string_view newBytes) {
    Journal journal;
    journal.name_ = journalOf(page);
    journal.handle_ = UniqueHandle(CreateFileW(journal.name_.c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!journal.handle_) {
        const DWORD failure = GetLastError();
        if (failure == ERROR_FILE_EXISTS || failure == ERROR_SHARING_VIOLATION)
            throw EFCreateError(page.path, "another save of it is under way");
        throw EWriteError(page.path, "its journal: " + win32CauseText(failure));
    }
    if (!journal.write(page, oldBytes, newBytes)) {
        const DWORD failure = GetLastError();
        journal.discard();
        throw EWriteError(page.path, win32CauseText(failure));
    }
    return journal;
}

bool Journal::write(const PageFile& page, std::string_view oldBytes, std::string_view newBytes) {
    const std::string start =
        journalStart(page.identity().volume, page.identity().file,
                     toUtf8(page.file.substr(page.folder.size())), oldBytes, newBytes);
    return writeAll(handle_.get(), start) && writeAll(handle_.get(), oldBytes) &&
           writeAll(handle_.get(), newBytes) && FlushFileBuffers(handle_.get());
}

void Journal::discard() {
    handle_.reset();
    DeleteFileW(name_.c_str());
}

void completeInterruptedWrite(PageFile& page, SaveBatch&) {
    const std::wstring name = journalOf(page);
    UniqueHandle journal = openLeftOver(name);
    if (!journal)
        return;
    const std::optional<JournalContent> content = readJournal(journal.get());
    if (content && content->volume == page.identity().volume &&
        content->file == page.identity().file)
        replay(page, *content); // a failure keeps the journal for a later run
    journal.reset();
    DeleteFileW(name.c_str());
}

std::string pageOfLeftOverJournal(const std::wstring& journal) {
    UniqueHandle handle = openLeftOver(journal);
    if (!handle)
        return {};
    const std::optional<JournalContent> content = readJournal(handle.get());
    handle.reset();
    if (!content) {
        DeleteFileW(journal.c_str());
        return {};
    }
    return content->name;
}
