#include "platform/posix/state_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Place {
    std::string base;               // a folder the user gave as theirs
    std::vector<std::string> below; // the steps from it down to the state folder
};

std::vector<Place> places() {
    std::vector<Place> found;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        found.push_back({state, {"brisklet"}});
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        found.push_back({home, {".local", "state", "brisklet"}});
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_dir != nullptr && *user->pw_dir == '/')
        found.push_back({user->pw_dir, {".local", "state", "brisklet"}});
    return found;
}

// Nobody else can rename, replace or fill a folder of the user's or root's that only its
// owner may write (or where the sticky bit keeps others' hands off the user's names).
bool isSafeOnTheWay(const struct stat& st) {
    return S_ISDIR(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

bool isPrivate(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

UniqueFd openChecked(int at, const char* name, bool last, bool followLink = false) {
    UniqueFd fd(
        ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return UniqueFd();
    if (!(last ? isPrivate(st) : isSafeOnTheWay(st))) {
        errno = EPERM;
        return UniqueFd();
    }
    return fd;
}

// The base is taken as it is (links and all: it is the user's word for their home), then
// every step below it is checked, made when missing and asked for.
UniqueFd openPlace(const Place& place, StateFolder mode) {
    UniqueFd folder = openChecked(AT_FDCWD, place.base.c_str(), false, true);
    for (std::size_t i = 0; folder && i < place.below.size(); ++i) {
        const char* step = place.below[i].c_str();
        if (mode == StateFolder::Created && ::mkdirat(folder.get(), step, 0700) != 0 &&
            errno != EEXIST)
            return UniqueFd();
        folder = openChecked(folder.get(), step, i + 1 == place.below.size());
    }
    return folder;
}

} // namespace

UniqueFd openStateFolder(StateFolder mode) {
    errno = ENOENT;
    for (const Place& place : places())
        if (UniqueFd folder = openPlace(place, mode))
            return folder;
    return UniqueFd();
}
