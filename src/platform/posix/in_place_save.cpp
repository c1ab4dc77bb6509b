#include "platform/posix/in_place_save.h"

#include "base/errors.h"
#include "platform/posix/journal.h"
#include "platform/posix/replacement.h"
#include "platform/posix/write_all.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string oldContent(const PageFile& page) {
    std::string bytes = rereadPage(page);
    if (bytes.size() != static_cast<std::size_t>(page.status.st_size))
        throw EFCreateError(page.path, changedMeanwhile);
    return bytes;
}

// Gives 0, or the errno that says the disk has no room for the grown page. A file system
// that cannot reserve room is written all the same; a write that then fails is undone.
int reserveRoom(int writer, std::size_t newSize, std::size_t oldSize) {
    if (newSize <= oldSize ||
        ::fallocate(writer, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

} // namespace

void writeInPlace(PageFile& page, int writer, std::string_view bytes) {
    if (!isUnchangedSinceRead(page))
        throw EFCreateError(page.path, changedMeanwhile);
    const std::string oldBytes = oldContent(page);
    Journal journal = Journal::keep(page, oldBytes, bytes);
    if (const int noRoom = reserveRoom(writer, bytes.size(), oldBytes.size())) {
        journal.discard();
        throw EWriteError(page.path, causeText(noRoom));
    }
    if (!overwriteWhole(writer, bytes)) {
        const int failure = errno;
        // Should the old bytes not go back either, the journal stays for the next run.
        if (overwriteWhole(writer, oldBytes))
            journal.discard();
        throw EWriteError(page.path, causeText(failure));
    }
    journal.discard();
}
