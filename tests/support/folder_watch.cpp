/*
 * Wraps one non-blocking inotify descriptor. add registers folders and remembers which folder each
 * watch descriptor belongs to. take waits once with poll, then drains every queued event and names
 * each one by that folder.
 */
#include "support/folder_watch.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

FolderWatch::FolderWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0)
        throw std::runtime_error(std::string("inotify_init1: ") + std::strerror(errno));
}

FolderWatch::~FolderWatch() {
    ::close(fd_);
}

void FolderWatch::add(const std::string& folder, std::uint32_t events) {
    const int watch = ::inotify_add_watch(fd_, folder.c_str(), events | IN_ONLYDIR);
    if (watch < 0)
        throw std::runtime_error("cannot watch " + folder + ": " + std::strerror(errno));
    folders_.emplace_back(watch, folder);
}

std::vector<FolderWatch::Event> FolderWatch::take(std::chrono::milliseconds wait) {
    std::vector<Event> events;
    pollfd ready{fd_, POLLIN, 0};
    // Waiting happens only here. With a zero wait, an empty queue gives no events; otherwise take
    // returns as soon as the first event is ready.
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
        return events;
    // The buffer is aligned for inotify_event because each record is read in place.
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        // The descriptor is non-blocking, so reading repeats until the queue is empty and read
        // reports no more.
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return events;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len includes the NUL padding, and the name is NUL-terminated within it, so the
            // string ends at the name's end.
            Event taken{{}, event->len > 0 ? event->name : "", event->mask};
            for (const auto& [watch, folder] : folders_)
                if (watch == event->wd)
                    taken.folder = folder;
            events.push_back(std::move(taken));
            // Each record is the fixed header plus len bytes of name, so the next record starts
            // right after the name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
