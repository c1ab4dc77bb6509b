#include "platform/linux/state_folder.h"

#include "platform/linux/path_walk.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

struct Place {
    std::string base;               // a folder the user gave as theirs
    std::vector<std::string> below; // the steps from it down to the state folder
};

// The places in the order they take new journals; $HOME's only where $XDG_STATE_HOME is
// unset, unless every place is asked for.
std::vector<Place> places(bool every) {
    std::vector<Place> found;
    const char* state = std::getenv("XDG_STATE_HOME");
    const bool stateSet = state != nullptr && *state == '/';
    if (stateSet)
        found.push_back({state, {"brisklet"}});
    if (const char* home = std::getenv("HOME");
        (!stateSet || every) && home != nullptr && *home == '/')
        found.push_back({home, {".local", "state", "brisklet"}});
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_dir != nullptr && *user->pw_dir == '/')
        found.push_back({user->pw_dir, {".local", "state", "brisklet"}});
    return found;
}

bool isUsersOrRoots(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// Nobody else can rename, replace or fill a folder of the user's or root's that only its
// owner may write (or where the sticky bit keeps others' hands off the user's names).
bool isSafeOnTheWay(const struct stat& st) {
    return S_ISDIR(st.st_mode) && isUsersOrRoots(st) &&
           ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

bool isPrivate(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

UniqueFd openChecked(int at, const char* name, bool last) {
    UniqueFd fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return UniqueFd();
    if (!(last ? isPrivate(st) : isSafeOnTheWay(st))) {
        errno = EPERM;
        return UniqueFd();
    }
    return fd;
}

// The base is walked from the root, every folder and link on the way checked (a link of
// the user's or root's is followed: a home may well be one); every step below it is
// checked as well, made when missing and asked for.
UniqueFd openPlace(const Place& place, StateFolder mode) {
    UniqueFd folder;
    try {
        folder = walkTrustedPath(place.base, {isSafeOnTheWay, isUsersOrRoots}).object;
    } catch (const WalkError& error) {
        errno = error.isRefusal() ? EPERM : error.failure().value();
        return UniqueFd();
    }
    for (std::size_t i = 0; folder && i < place.below.size(); ++i) {
        const char* step = place.below[i].c_str();
        if (mode == StateFolder::Created && ::mkdirat(folder.get(), step, 0700) != 0 &&
            errno != EEXIST)
            return UniqueFd();
        folder = openChecked(folder.get(), step, i + 1 == place.below.size());
    }
    return folder;
}

bool isSameFolder(int a, int b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

UniqueFd openStateFolder(StateFolder mode, std::string* path) {
    errno = ENOENT;
    for (const Place& place : places(false))
        if (UniqueFd folder = openPlace(place, mode)) {
            if (path != nullptr) {
                *path = place.base;
                for (const std::string& step : place.below)
                    *path += "/" + step;
            }
            return folder;
        }
    return UniqueFd();
}

UniqueFd openStateFolderAt(const std::string& path) {
    const std::size_t last = path.find_last_of('/');
    if (path.empty() || path[0] != '/' || last == 0 || last + 1 == path.size())
        return UniqueFd();
    return openPlace({path.substr(0, last), {path.substr(last + 1)}}, StateFolder::Existing);
}

std::vector<UniqueFd> openStateFolders() {
    std::vector<UniqueFd> folders;
    for (const Place& place : places(true)) {
        UniqueFd folder = openPlace(place, StateFolder::Existing);
        bool seen = !folder;
        for (const UniqueFd& other : folders)
            seen = seen || isSameFolder(folder.get(), other.get());
        if (!seen)
            folders.push_back(std::move(folder));
    }
    return folders;
}
