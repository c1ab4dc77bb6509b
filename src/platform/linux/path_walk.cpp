#include "platform/linux/path_walk.h"

#include "base/causes.h"
#include "base/errors.h"
#include "platform/folder.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

UniqueFd holdAt(int folder, const char* name) {
    UniqueFd held(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held)
        throw WalkError(lastSystemError());
    return held;
}

struct stat statusOf(int held) {
    struct stat st {};
    if (::fstat(held, &st) != 0)
        throw WalkError(lastSystemError());
    return st;
}

std::string linkTarget(int link) {
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", target, sizeof target);
    if (length < 0)
        throw WalkError(lastSystemError());
    if (static_cast<std::size_t>(length) == sizeof target)
        throw WalkError(systemError(ENAMETOOLONG));
    return std::string(target, static_cast<std::size_t>(length));
}

class Walk {
  public:
    Walk() = default;
    explicit Walk(Trust trust) : trust_(trust) {}
    Reached from(int at, const std::string& path);

  private:
    Reached follow(Reached link);
    void pass(const struct stat& folder) const;

    int linksLeft_ = maxLinks;
    std::optional<Trust> trust_;
};

void Walk::pass(const struct stat& folder) const {
    if (trust_ && !trust_->folder(folder))
        throw WalkError(systemError(EPERM));
}

Reached Walk::from(int at, const std::string& path) {
    Reached here;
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
        pass(here.status);
        // A step below a file fails here with ENOTDIR, as the system says.
        UniqueFd held = holdAt(here.object.get(), step.c_str());
        const struct stat status = statusOf(held.get());
        Reached next{std::move(here.object), step, std::move(held), status};
        here = S_ISLNK(next.status.st_mode) ? follow(std::move(next)) : std::move(next);
    }
    if (path.ends_with('/') && !S_ISDIR(here.status.st_mode))
        throw WalkError(systemError(ENOTDIR));
    pass(here.status);
    return here;
}

// A link's target is walked from the folder that holds the link (or from the root), and
// what it finally reaches must belong to the link's owner; on a trusted walk the link must
// be trusted itself, whatever it leads to.
Reached Walk::follow(Reached link) {
    if (--linksLeft_ < 0)
        throw WalkError(systemError(ELOOP));
    if (trust_ && !trust_->link(link.status))
        throw WalkError(systemError(EPERM));
    Reached target = from(link.folder.get(), linkTarget(link.object.get()));
    if (!trust_ && target.status.st_uid != link.status.st_uid)
        throw WalkError(S_ISDIR(target.status.st_mode) ? PlatformOutcome::foreignFolderLink
                                                       : PlatformOutcome::foreignFileLink);
    return target;
}

} // namespace

Reached walkPath(int at, const std::string& path) {
    if (path.empty())
        throw WalkError(systemError(ENOENT));
    return Walk().from(at, path);
}

Reached walkTrustedPath(const std::string& path, Trust trust) {
    if (!path.starts_with('/'))
        throw WalkError(systemError(ENOENT));
    return Walk(trust).from(AT_FDCWD, path);
}
