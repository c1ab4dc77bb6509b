/*
 * Creates and removes system users for permission tests and lets this process, or a child, take on
 * such a user's ids. ThrowawayUser runs useradd and userdel through runProcess; ActingAs switches
 * this process's ids, groups and HOME for its lifetime and restores them afterwards. PlainUser
 * makes a user only when running as root, so tests run by a plain user need nothing extra. The
 * remaining helpers give paths to a uid and gid and run the command-line tool as a user in a
 * child.
 */
#include "support/throwaway_user.h"

#include "support/temp_folder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int runQuietly(const std::vector<std::string>& argv) {
    // Output is captured and dropped; only the exit code counts.
    return runProcess(argv).exitCode;
}

std::string newUserName() {
    static std::atomic<int> count{0};
    // The process id keeps parallel test processes apart, and the atomic counter keeps users apart
    // within one, e.g. pid 4242's third user is "brisklet-t4242-2".
    return "brisklet-t" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

bool isRoot() {
    return ::geteuid() == 0;
}

ThrowawayUser::ThrowawayUser(const std::vector<const ThrowawayUser*>& alsoIn)
    : name_(newUserName()) {
    // -M makes no home, -U makes a group named after the user, and the shell allows no login.
    std::vector<std::string> command = {"/usr/sbin/useradd", "-M", "-U", "-s", "/usr/sbin/nologin"};
    std::string groups;
    for (const ThrowawayUser* other : alsoIn)
        groups += (groups.empty() ? "" : ",") + other->name();
    if (!groups.empty())
        command.insert(command.end(), {"-G", groups});
    home_ = "/tmp/" + name_ + "-home";
    command.insert(command.end(), {"-d", home_, name_});
    if (runQuietly(command) != 0)
        throw std::runtime_error("useradd " + name_ + " failed");
    // The uid and gid are read back from the user database, since useradd chose them.
    const passwd* user = ::getpwnam(name_.c_str());
    if (user == nullptr)
        throw std::runtime_error("no user " + name_ + " after useradd");
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    ::mkdir(home_.c_str(), 0700);
    giveTo(home_, uid_, gid_);
}

ThrowawayUser::~ThrowawayUser() {
    // The home goes before the user; failures are ignored.
    runQuietly({"/bin/rm", "-rf", home_});
    runQuietly({"/usr/sbin/userdel", name_});
}

ActingAs::ActingAs(const ThrowawayUser& user)
    : home_(environmentValue("HOME")), stateHome_(environmentValue("XDG_STATE_HOME")) {
    // getgroups with a size of 0 only gives the count.
    const int count = ::getgroups(0, nullptr);
    groups_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    if (::getresuid(&uids_[0], &uids_[1], &uids_[2]) != 0 ||
        ::getresgid(&gids_[0], &gids_[1], &gids_[2]) != 0 || count < 0 ||
        ::getgroups(count, groups_.data()) < 0)
        throw std::runtime_error("cannot read the ids of this process");
    // The real ids change too: access() checks them, not the effective ones. The groups and
    // the gid go first, as a process that is no longer root cannot change them; root stays
    // the saved uid, so that the destructor can come back.
    const gid_t own[] = {user.gid()};
    if (::setgroups(1, own) != 0 || ::setresgid(user.gid(), user.gid(), gids_[2]) != 0 ||
        ::setresuid(user.uid(), user.uid(), uids_[2]) != 0) {
        ::setresgid(gids_[0], gids_[1], gids_[2]);
        ::setgroups(groups_.size(), groups_.data());
        throw std::runtime_error("cannot act as " + user.name());
    }
    ::setenv("HOME", user.home().c_str(), 1);
    ::unsetenv("XDG_STATE_HOME");
}

ActingAs::~ActingAs() {
    restoreEnvironment("HOME", home_);
    restoreEnvironment("XDG_STATE_HOME", stateHome_);
    // A process left as another user would fail every later test for no fault of its own
    // and could remove no throw-away user.
    if (::setresuid(uids_[0], uids_[1], uids_[2]) != 0 ||
        ::setresgid(gids_[0], gids_[1], gids_[2]) != 0 ||
        ::setgroups(groups_.size(), groups_.data()) != 0) {
        std::perror("cannot act as root again");
        std::abort();
    }
}

PlainUser::PlainUser() {
    // Outside root, no user is made and owns and actAs do nothing.
    if (isRoot())
        user_.emplace();
}

void PlainUser::owns(std::initializer_list<std::string> paths) const {
    if (user_)
        for (const std::string& path : paths)
            giveTo(path, user_->uid(), user_->gid());
}

std::optional<ActingAs> PlainUser::actAs() const {
    if (!user_)
        return std::nullopt;
    // Built in place, because ActingAs can be neither copied nor moved.
    return std::optional<ActingAs>(std::in_place, *user_);
}

void giveTo(const std::string& path, uid_t uid, gid_t gid) {
    // lchown changes a link itself, not its target.
    if (::lchown(path.c_str(), uid, gid) != 0)
        throw std::runtime_error("cannot give " + path + " away");
}

ProcessResult runCliToolAs(const ThrowawayUser& user, const std::vector<std::string>& arguments) {
    // BRISKLET_CLI is the tool's path for this build.
    std::vector<std::string> argv = {BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Runs in the child after the fork: groups, then gid, then uid, since after setuid the child
    // is no longer root; any failure ends it with status 126, and the changes to HOME touch only
    // the child.
    return runProcess(argv, {.beforeExec = [&user] {
                          if (::initgroups(user.name().c_str(), user.gid()) != 0 ||
                              ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
                              ::_exit(126);
                          ::setenv("HOME", user.home().c_str(), 1);
                          ::unsetenv("XDG_STATE_HOME");
                      }});
}

std::string makeFolder(const std::string& path, mode_t mode, uid_t uid, gid_t gid) {
    ::mkdir(path.c_str(), 0700);
    giveTo(path, uid, gid);
    ::chmod(path.c_str(), mode);
    return path;
}

std::string writeOwned(const std::string& path, std::string_view bytes, mode_t mode, uid_t uid,
                       gid_t gid) {
    writeBytes(path, bytes);
    giveTo(path, uid, gid);
    ::chmod(path.c_str(), mode);
    return path;
}
