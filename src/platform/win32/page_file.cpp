#include "platform/win32/page_file.h"

#include "base/errors.h"
#include "base/nul_bytes.h"
#include "platform/save_batch.h"
#include "platform/win32/cause_text.h"
#include "platform/win32/long_path.h"

#include <aclapi.h>
#include <algorithm>
#include <system_error>

namespace {

// Pieces small enough that a NUL byte (a sparse file of gigabytes, a binary) is met before
// much is read.
constexpr DWORD pieceSize = DWORD{8} << 20;

std::string lastCause() {
    return win32CauseText(GetLastError());
}

// The long form of a path; one that cannot have one (not UTF-8, empty) cannot be opened.
std::wstring longName(const std::string& path) {
    try {
        return longPathForm(path);
    } catch (const std::system_error& error) {
        throw EFOpenError(path, win32CauseText(static_cast<unsigned long>(error.code().value())));
    }
}

struct SecurityDescriptor {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ~SecurityDescriptor() { LocalFree(descriptor); }
};

bool haveOneOwner(HANDLE a, HANDLE b) {
    PSID ownerA = nullptr;
    PSID ownerB = nullptr;
    SecurityDescriptor da;
    SecurityDescriptor db;
    return GetSecurityInfo(a, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &ownerA, nullptr, nullptr,
                           nullptr, &da.descriptor) == ERROR_SUCCESS &&
           GetSecurityInfo(b, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &ownerB, nullptr, nullptr,
                           nullptr, &db.descriptor) == ERROR_SUCCESS &&
           EqualSid(ownerA, ownerB);
}

// A symbolic link is followed only when it belongs to the owner of the file it leads to,
// so that nobody can turn a run against a file of the user's by a link of their own.
void refuseForeignLink(const std::string& path, const std::wstring& name) {
    constexpr DWORD everyone = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const UniqueHandle link(CreateFileW(
        name.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, everyone, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<FileStatus> status = link ? statusOf(link.get()) : std::nullopt;
    if (!status || (status->attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return; // no link, or the open that follows reports the page
    const UniqueHandle target(CreateFileW(name.c_str(), READ_CONTROL, everyone, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (target && !haveOneOwner(link.get(), target.get()))
        throw EFCreateError(path, "a link leads to a file of another owner");
}

// The file's own full name, which a save replaces: for a link, the file it leads to.
std::wstring finalName(const PageFile& page) {
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetFinalPathNameByHandleW(
                page.handle.get(), name.data(), static_cast<DWORD>(name.size()),
                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) >= name.size())
        name.resize(length);
    if (length == 0)
        throw EFOpenError(page.path, lastCause());
    name.resize(length);
    return name;
}

UniqueHandle openForReading(const std::string& path, const std::wstring& name) {
    UniqueHandle handle(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle && GetLastError() == ERROR_SHARING_VIOLATION)
        throw EFOpenError(path, "another program is writing it");
    if (!handle)
        throw EFOpenError(path, lastCause());
    return handle;
}

FileStatus statusOrThrow(const PageFile& page) {
    const std::optional<FileStatus> status = statusOf(page.handle.get());
    if (!status)
        throw EReadError(page.path, lastCause());
    return *status;
}

std::string readFromStart(const PageFile& page, bool refuseNul) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(page.handle.get(), start, nullptr, FILE_BEGIN))
        throw EReadError(page.path, lastCause());
    const auto expected = static_cast<std::size_t>(page.status.identity.size);
    std::string bytes(expected, '\0');
    std::size_t got = 0;
    while (got < expected) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(expected - got, pieceSize));
        DWORD read = 0;
        if (!ReadFile(page.handle.get(), bytes.data() + got, want, &read, nullptr))
            throw EReadError(page.path, lastCause());
        if (read == 0)
            break; // shorter than its status said: the caller tells a change
        if (refuseNul)
            refuseNulBytes({bytes.data() + got, read}, page.path);
        got += read;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

OpenPage openPage(const std::string& path, SaveBatch* saves) {
    OpenPage opened(new PageFile);
    PageFile& page = *opened;
    page.path = path;
    const std::wstring name = longName(path);
    refuseForeignLink(path, name);
    page.handle = openForReading(path, name);
    page.status = statusOrThrow(page);
    if ((page.status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EFOpenError(path);
    page.file = finalName(page);
    page.folder = page.file.substr(0, page.file.rfind(L'\\') + 1);
    if (saves != nullptr && saves->isWaiting(page.identity())) {
        page.handle.reset();
        saves->commit();
        return openPage(path, saves);
    }
    return opened;
}

// A page that another program writes while it is read cannot be taken as a whole: the
// status after the read must be the one before it, and its size what was read.
std::string readPage(PageFile& page) {
    const FileIdentity opened = page.identity();
    std::string bytes = readFromStart(page, true);
    page.status = statusOrThrow(page);
    if (!opened.isUnchanged(page.identity()) ||
        bytes.size() != static_cast<std::size_t>(page.status.identity.size))
        throw EFCreateError(page.path, changedMeanwhile);
    return bytes;
}

std::string rereadPage(const PageFile& page) {
    return readFromStart(page, false);
}

void reopenForReading(PageFile& page) {
    page.handle = openForReading(page.path, page.file);
    page.status = statusOrThrow(page);
}

bool isUnchangedSinceRead(const PageFile& page) {
    const std::optional<FileStatus> now = statusOf(page.handle.get());
    const UniqueHandle named(CreateFileW(page.file.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
    const std::optional<FileStatus> underName = named ? statusOf(named.get()) : std::nullopt;
    return now && underName && page.identity().isUnchanged(now->identity) &&
           page.identity().isSameFile(underName->identity);
}

UniqueHandle openForWriting(const PageFile& page) {
    UniqueHandle writer(CreateFileW(page.file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!writer && GetLastError() == ERROR_SHARING_VIOLATION)
        throw EFCreateError(page.path, "another program has it open");
    if (!writer)
        throw EFCreateError(page.path, lastCause());
    const std::optional<FileStatus> status = statusOf(writer.get());
    if (!status || !page.identity().isUnchanged(status->identity))
        throw EFCreateError(page.path, changedMeanwhile);
    return writer;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), pieceSize));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool overwriteWhole(HANDLE file, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    return writeAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
}
