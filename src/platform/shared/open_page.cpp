/*
 * Locates a page inside an open folder and opens it, reporting a missing page or a path that names
 * a folder as open errors.
 */
#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder_path.h"
#include "platform/page_file.h"
#include "platform/system/page_file.h"

#include <cerrno>

PageLocation pageIn(const OpenFolder& folder, const std::string& name) {
    return {folder, name, joinPath(folderPath(*folder), name)};
}

OpenPage openPage(const PageLocation& page, SaveBatch* saves) {
    OpenPage opened = openPageIfPresent(page, saves);
    // An absent page is reported with the cause text for ENOENT.
    if (!opened)
        throw EFOpenError(page.path, causeText(ENOENT));
    return opened;
}

OpenPage openPage(const std::string& path, SaveBatch* saves) {
    const RunTarget target = openRunTarget(path);
    // A path that names a folder is refused rather than opened.
    if (target.folder)
        throw EFOpenError(path, cause::notARegularFile);
    return openPage(target.page, saves);
}

const std::string& pagePath(const PageFile& page) {
    return page.path;
}
