#include "platform/win32/journal.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder_path.h"
#include "platform/shared/leftover_names.h"
#include "platform/win32/file_io.h"
#include "platform/win32/folder.h"
#include "platform/win32/long_path.h"
#include "platform/win32/path_walk.h"
#include "platform/win32/win32_error.h"

#include <initializer_list>
#include <system_error>

namespace {

std::optional<JournalContent> readJournal(HANDLE file, const FileStatus& status) {
    if (status.identity.size <= 0)
        return std::nullopt;
    try {
        return readJournalContent(readFromStart(
            file, static_cast<std::size_t>(status.identity.size), {}, NulBytes::Kept));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The page as a journal records it. Its file number tells a later file from it: on NTFS it
// holds the sequence number of the file's record, which changes when the record is used
// again. The creation time would add nothing there, and Wine gives the last change for it.
JournaledFile journaledFileOf(const FileStatus& status) {
    const FileIdentity& identity = status.identity;
    // The volume's serial already names the volume, wherever it is mounted.
    return {identity.volume,   identity.file,    0, {}, identity.size,
            identity.modified, identity.changed, 0};
}

SystemResult writeJournal(HANDLE file, const PageFile& page, std::string_view oldBytes,
                          std::string_view newBytes) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::string start =
        journalStart(journaledFileOf(page.status), fileTimeOf(now), page.path, oldBytes, newBytes);
    for (const std::string_view part : {std::string_view(start), oldBytes, newBytes})
        if (const SystemResult failure = writeAll(file, part))
            return failure;
    return FlushFileBuffers(file) ? SystemResult() : lastSystemError();
}

} // namespace

JournalStore::Journal::Journal(UniqueHandle file) : file_(std::move(file)) {}

JournalStore::Journal::~Journal() {
    discard();
}

// The page carries no mark of a write in place here (an alternate data stream would be this
// system's form of one): a killed write is found through the journal alone.
void JournalStore::Journal::markPage(PageFile&, const PageWriter&) {}

void JournalStore::Journal::discard() {
    if (file_)
        deleteOnClose(file_.get());
    file_.reset();
}

void JournalStore::Journal::keep() {
    file_.reset();
}

JournalStore::Journal JournalStore::begin(const PageFile& page, std::string_view oldBytes,
                                          std::string_view newBytes) {
    const std::string& path = page.path;
    const OpenFolder folder = openStateFolder(StateFolder::Created);
    if (!folder)
        throw EFCreateError(path, cause::noStateFolder);
    const FileIdentity& file = page.status.identity;
    const std::wstring name = folder->longForm + toUtf16(journalName(file.volume, file.file));
    UniqueHandle journal(CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!journal) {
        const DWORD failure = GetLastError();
        if (failure == ERROR_FILE_EXISTS || failure == ERROR_SHARING_VIOLATION)
            throw EFCreateError(path, cause::saveUnderWay);
        throw EWriteError(path, cause::ofItsJournal(win32CauseText(failure)));
    }
    if (const SystemResult failure = writeJournal(journal.get(), page, oldBytes, newBytes)) {
        deleteOnClose(journal.get());
        throw EWriteError(path, causeOf(failure));
    }
    return Journal(std::move(journal));
}

std::optional<JournalStore::LeftOver> JournalStore::leftOverOf(const PageFile& page,
                                                               Settling settling) {
    if (!listed_) {
        listed_ = true;
        folder_ = openStateFolder(StateFolder::Existing);
        if (folder_)
            for (std::string& name : namesMatching(folder_->longForm, journalFilePattern()))
                if (isJournalFileName(name))
                    names_.insert(std::move(name));
    }
    const FileIdentity& file = page.status.identity;
    const std::string name = journalName(file.volume, file.file);
    if (names_.count(name) == 0)
        return std::nullopt;
    // A save under way holds its journal shared with nobody; a look-only run shares it with
    // other readers only, and a run that may write with nobody.
    const bool onlyLooks = settling == Settling::LookOnly;
    UniqueHandle journal(CreateFileW((folder_->longForm + toUtf16(name)).c_str(),
                                     onlyLooks ? GENERIC_READ : GENERIC_READ | DELETE,
                                     onlyLooks ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!journal && GetLastError() == ERROR_SHARING_VIOLATION)
        throw EFCreateError(page.path, cause::saveUnderWay);
    const std::optional<FileStatus> status = journal ? statusOf(journal.get()) : std::nullopt;
    if (!status || !isPlainFile(*status))
        return std::nullopt;
    std::optional<JournalContent> content = readJournal(journal.get(), *status);
    if (content && content->firstFormat &&
        (content->page.fileSystem != file.volume || content->page.file != file.file))
        content.reset();
    return LeftOver{name, std::move(journal), std::move(content), journaledFileOf(page.status)};
}

void JournalStore::remove(PageFile&, LeftOver& journal) {
    deleteOnClose(journal.file.get());
    journal.file.reset();
    names_.erase(journal.name);
}

namespace {

// Only an absolute base: a relative one would name a folder under wherever the run starts.
std::wstring base() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    std::wstring value(size, L'\0');
    if (size == 0 || GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size) != size - 1)
        return {};
    value.resize(size - 1);
    const bool onDrive =
        value.size() >= 3 && value[1] == L':' && (value[2] == L'\\' || value[2] == L'/');
    const bool onShare = value.starts_with(L"\\\\");
    return onDrive || onShare ? value : std::wstring();
}

bool isUsable(HANDLE folder) {
    const std::optional<FileStatus> status = statusOf(folder);
    return status && isFolder(*status) &&
           (status->attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && isOwnedBySelf(folder);
}

} // namespace

OpenFolder openStateFolder(StateFolder mode) {
    const std::wstring given = base();
    if (given.empty())
        return nullptr;
    try {
        const std::string path = joinPath(toUtf8(given), "brisklet");
        const std::wstring longForm = longPathForm(path);
        if (mode == StateFolder::Created && !CreateDirectoryW(longForm.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
        UniqueHandle held = holdObject(longForm, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!held || !isUsable(held.get()))
            return nullptr;
        return heldFolder(path, longForm, std::move(held));
    } catch (const std::system_error&) {
        return nullptr; // a name that UTF-8 cannot hold
    }
}
