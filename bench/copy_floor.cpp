/*
 * Times the copy floor by steady_clock wall-clock seconds, with cp and sync run as child processes
 * through runTimed. timeCopy measures cp followed by sync. timeCopyAndFlushEach adds an fsync of
 * every regular file in the copy before the final sync. Callers clear the destination first with
 * removeAndSync, so that cp -r creates it rather than copying into an existing folder.
 */
#include "copy_floor.h"

#include "timed_process.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void flushFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A read-only descriptor is enough for fsync. It is closed whether or not the flush worked,
    // before any throw.
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!flushed)
        throw std::runtime_error("cannot flush " + file.string());
}

} // namespace

void syncAll() {
    runTimed({"sync"});
}

void removeAndSync(const fs::path& path) {
    fs::remove_all(path);
    syncAll();
}

double timeCopy(const fs::path& from, const fs::path& to) {
    const auto start = std::chrono::steady_clock::now();
    runTimed({"cp", "-r", from.string(), to.string()});
    syncAll();
    return secondsSince(start);
}

double timeCopyAndFlushEach(const fs::path& from, const fs::path& to) {
    const auto start = std::chrono::steady_clock::now();
    runTimed({"cp", "-r", from.string(), to.string()});
    // Walks the copy, not the source, so only the bytes cp just wrote are flushed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file())
            flushFile(entry.path());
    syncAll();
    return secondsSince(start);
}
