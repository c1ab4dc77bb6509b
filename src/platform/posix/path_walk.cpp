/*
 * Resolves a path one step at a time through descriptors held with O_PATH, following each symbolic
 * link itself rather than letting the system do it. Walk::from opens each step relative to the
 * folder reached so far and hands links to Walk::follow, which walks the link's target from the
 * link's folder by calling from again. One counter, linksLeft_, bounds the links of the whole walk
 * to 40. A link whose final object has an owner other than the link's own is refused, and errors
 * surface as WalkError carrying an errno or a refusal text.
 */
#include "platform/posix/path_walk.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

UniqueFd holdAt(int folder, const char* name) {
    UniqueFd held(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held)
        throw WalkError(errno);
    return held;
}

struct stat statusOf(int held) {
    struct stat st {};
    if (::fstat(held, &st) != 0)
        throw WalkError(errno);
    return st;
}

std::string linkTarget(int link) {
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", target, sizeof target);
    if (length < 0)
        throw WalkError(errno);
    if (static_cast<std::size_t>(length) == sizeof target)
        throw WalkError(ENAMETOOLONG);
    return std::string(target, static_cast<std::size_t>(length));
}

class Walk {
  public:
    Reached from(int at, const std::string& path);

  private:
    Reached follow(Reached link);

    int linksLeft_ = maxLinks;
};

Reached Walk::from(int at, const std::string& path) {
    Reached here;
    // An absolute path starts from the root, and a relative one from "." opened at at, which holds
    // the same folder as at.
    here.object = holdAt(path.starts_with('/') ? AT_FDCWD : at, path.starts_with('/') ? "/" : ".");
    here.status = statusOf(here.object.get());
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        start = end + 1;
        if (step.empty())
            continue;
        // A step below a file fails here with ENOTDIR, as the system says.
        UniqueFd held = holdAt(here.object.get(), step.c_str());
        const struct stat status = statusOf(held.get());
        // The folder moves into next.folder, so that a link's target can later be walked from the
        // folder that holds the link.
        Reached next{std::move(here.object), step, std::move(held), status};
        here = S_ISLNK(next.status.st_mode) ? follow(std::move(next)) : std::move(next);
    }
    if (path.ends_with('/') && !S_ISDIR(here.status.st_mode))
        throw WalkError(ENOTDIR);
    return here;
}

// A link's target is walked from the folder that holds the link (or from the root), and
// what it finally reaches must belong to the link's owner.
Reached Walk::follow(Reached link) {
    // The counter is decremented before the check: links 1 to 40 leave 39 down to 0, and the 41st
    // link of one walk reaches -1 and throws ELOOP.
    if (--linksLeft_ < 0)
        throw WalkError(ELOOP);
    Reached target = from(link.folder.get(), linkTarget(link.object.get()));
    if (target.status.st_uid != link.status.st_uid)
        throw WalkError(0, S_ISDIR(target.status.st_mode) ? cause::foreignFolderLink
                                                          : cause::foreignFileLink);
    return target;
}

} // namespace

std::string WalkError::cause() const {
    return refusal_ != nullptr ? refusal_ : causeText(error_);
}

Reached walkPath(int at, const std::string& path) {
    if (path.empty())
        throw WalkError(ENOENT);
    return Walk().from(at, path);
}
