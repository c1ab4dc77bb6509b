#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Watches folders for what happens to their entries (inotify). The system queues each event
// as it happens, so once a program has ended, all the events it caused are there to read.
class FolderWatch {
  public:
    struct Event {
        std::string folder;
        std::string name; // empty for the folder itself
        std::uint32_t mask = 0;
    };

    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // events: IN_CREATE, IN_OPEN, ... of <sys/inotify.h>.
    void add(const std::string& folder, std::uint32_t events);
    // The events queued so far; when there is none, waits up to `wait` for the first.
    std::vector<Event> take(std::chrono::milliseconds wait = {});

  private:
    int fd_ = -1;
    std::vector<std::pair<int, std::string>> folders_;
};
