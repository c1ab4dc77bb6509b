/*
 * Tells whether a path names a regular file, and reads a file whole: opened without blocking,
 * refused unless regular, held against writers, then read to its end.
 */
#include "platform/file_access.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/linux/file_io.h"
#include "platform/linux/page_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWholeFile(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        throw EFOpenError(path, causeText(errno));
    // Checked on the open descriptor, so it is what was opened that is judged.
    if (!S_ISREG(st.st_mode))
        throw EFOpenError(path, cause::notARegularFile);
    holdAgainstWriters(fd.get(), path);
    return readToEnd(fd.get(), static_cast<std::size_t>(st.st_size), path, NulBytes::Kept);
}
