#pragma once

#include <cstdint>

// A point in time as the file system keeps it.
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

// What tells a file read earlier from the same file changed since, or from another file
// now under its name: a write moves the modification time (and the size), a change of
// owner, mode or links moves the change time, a rename over its name brings another file.
// The platform fills it in; the rest of the program only compares.
struct FileIdentity {
    std::uint64_t volume = 0; // the file system that holds the file
    std::uint64_t file = 0;   // the file on it, whatever its names
    std::int64_t size = 0;
    FileTime modified;
    FileTime changed;

    bool isSameFile(const FileIdentity& other) const {
        return volume == other.volume && file == other.file;
    }
    bool isUnchanged(const FileIdentity& other) const {
        return isSameFile(other) && size == other.size && modified == other.modified &&
               changed == other.changed;
    }
};
