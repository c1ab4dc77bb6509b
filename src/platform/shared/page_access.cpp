#include "base/causes.h"
#include "base/errors.h"
#include "platform/file_mask.h"
#include "platform/folder_path.h"
#include "platform/page_file.h"
#include "platform/shared/save_batch_state.h"
#include "platform/shared/system_types.h"
#include "platform/standard_streams.h"

#include <cerrno>
#include <cstdio>

PageLocation pageIn(const OpenFolder& folder, const std::string& name) {
    return {folder, name, joinPath(folderPath(*folder), name)};
}

OpenPage openPage(const PageLocation& page, SaveBatch* saves) {
    OpenPage opened = openPageIfPresent(page, saves);
    if (!opened)
        throw EFOpenError(page.path, causeText(ENOENT));
    return opened;
}

OpenPage openPage(const std::string& path, SaveBatch* saves) {
    const RunTarget target = openRunTarget(path);
    if (target.folder)
        throw EFOpenError(path, cause::notARegularFile);
    return openPage(target.page, saves);
}

OpenPage openPageIfPresent(const PageLocation& where, SaveBatch* saves) {
    OpenPage opened(new PageFile);
    opened->path = where.path;
    if (!findPage(*opened, where))
        return nullptr;
    // A page whose new content still waits is read with it: the batch is committed first.
    if (saves != nullptr && saves->state().isWaiting(opened->identity())) {
        opened.reset();
        saves->commit();
        return openPageIfPresent(where, saves);
    }
    holdAgainstWriters(*opened);
    return opened;
}

// A page that another program writes while it is read (an append, too) cannot be taken as a
// whole: the status after the read must be the one before it, and its size what was read.
std::string readPage(PageFile& page) {
    const FileIdentity opened = page.identity();
    std::string bytes = readFromStart(page, NulBytes::Refused);
    if (const SystemResult failure = takeStatusAfresh(page))
        throw EReadError(page.path, causeOf(failure));
    if (!opened.isUnchanged(page.identity()) ||
        bytes.size() != static_cast<std::size_t>(page.identity().size))
        throw EFCreateError(page.path, cause::changedMeanwhile);
    takeFingerprint(page, bytes);
    return bytes;
}

std::string rereadPage(const PageFile& page) {
    return readFromStart(page, NulBytes::Kept);
}

std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask) {
    const Mask pieces(mask);
    return listFiles(
        folder, [&](std::string_view name) { return pieces.matchCount(name); }, Hidden::LeftOut);
}

std::vector<std::string> listMatchingFilesOnce(const Folder& folder, const Mask& mask,
                                               Hidden hidden) {
    return listFiles(
        folder, [&](std::string_view name) { return mask.matches(name) ? 1u : 0u; }, hidden);
}

const std::string& pagePath(const PageFile& page) {
    return page.path;
}

void ClosePage::operator()(PageFile* page) const {
    delete page;
}

// "/" ends a folder on every system, the system's own separator too. The folder is taken
// by value, so that a path built name by name grows in place.
std::string joinPath(std::string folder, std::string_view name) {
    if (folder.empty() || (folder.back() != '/' && folder.back() != folderSeparator))
        folder += folderSeparator;
    folder += name;
    return folder;
}

void throwUnreachablePage(const std::string& path, const WalkError& error) {
    if (error.isRefusal())
        throw EFCreateError(path, error.cause());
    throw EFOpenError(path, error.cause());
}

void writeStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw EWriteError("standard output", causeText(errno));
}
