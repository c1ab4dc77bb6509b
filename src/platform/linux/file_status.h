/*
 * Converts a file's status into the neutral FileIdentity: device, file number, size, modification
 * and change times.
 */
#pragma once

#include "platform/file_identity.h"

#include <sys/stat.h>

inline FileTime fileTime(const timespec& time) {
    return {time.tv_sec, time.tv_nsec};
}

inline FileIdentity identityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, fileTime(st.st_mtim), fileTime(st.st_ctim)};
}
