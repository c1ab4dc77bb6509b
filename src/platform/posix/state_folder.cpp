#include "platform/posix/state_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Makes every missing folder of path, as mkdir -p does.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string stateFolderPath() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        return std::string(state) + "/brisklet";
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/.local/state/brisklet";
}

UniqueFd openStateFolder(StateFolder mode) {
    const std::string path = stateFolderPath();
    if (path.empty()) {
        errno = ENOENT;
        return UniqueFd();
    }
    if (mode == StateFolder::Created && !makeFolders(path))
        return UniqueFd();
    return UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}
