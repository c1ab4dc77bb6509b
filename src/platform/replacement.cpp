/*
 * Names, creates, completes and abandons the hidden temporary file that a Replacement writes
 * before that file is renamed over its target. A name is a fixed prefix, ten random letters or
 * digits from a per-thread generator, and a suffix, and isTemporaryFileName accepts exactly that
 * shape. The temporary file is opened exclusively and flock is called on it. completeReplacement
 * flushes the file unless the group flush already did, closes it, renames it over the target, then
 * releases the target's lock.
 */
#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/file_access.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr std::string_view temporaryPrefix = ".brisklet-";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryRandomLength = 10;
constexpr std::string_view temporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string temporaryName() {
    // The generator is seeded once per thread from std::random_device, and each letter is drawn as
    // generator() modulo 36.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string name(temporaryPrefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i)
        name += temporaryLetters[generator() % temporaryLetters.size()];
    return name += temporarySuffix;
}

} // namespace

bool isTemporaryFileName(std::string_view name) {
    // Example: ".brisklet-" (10 characters) plus 10 random ones plus ".tmp" (4) gives the only
    // accepted length, 24.
    if (name.size() != temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size() ||
        !name.starts_with(temporaryPrefix) || !name.ends_with(temporarySuffix))
        return false;
    const std::string_view random = name.substr(temporaryPrefix.size(), temporaryRandomLength);
    return random.find_first_not_of(temporaryLetters) == std::string_view::npos;
}

int createTemporaryFile(const std::string& folder, Replacement& replacement) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        replacement.temporaryPath = folder + "/" + temporaryName();
        replacement.temporary.reset(::open(replacement.temporaryPath.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (replacement.temporary) {
            ::flock(replacement.temporary.get(), LOCK_EX | LOCK_NB);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

void abandonReplacement(Replacement& replacement) {
    replacement.temporary.reset();
    ::unlink(replacement.temporaryPath.c_str());
}

void completeReplacement(Replacement& replacement, Flush flush) {
    const bool flushed = flush == Flush::Done || ::fdatasync(replacement.temporary.get()) == 0;
    if (!flushed || !replacement.temporary.close()) {
        abandonReplacement(replacement);
        throw EWriteError();
    }
    if (::rename(replacement.temporaryPath.c_str(), replacement.target.c_str()) != 0) {
        abandonReplacement(replacement);
        throw EFCreateError(replacement.path);
    }
    replacement.lockedFile.reset();
}
