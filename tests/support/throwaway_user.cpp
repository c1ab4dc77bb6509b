#include "support/throwaway_user.h"

#include <atomic>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int runQuietly(const std::vector<std::string>& argv) {
    return runProcess(argv).exitCode;
}

std::string newUserName() {
    static std::atomic<int> count{0};
    return "brisklet-t" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

} // namespace

bool isRoot() {
    return ::geteuid() == 0;
}

ThrowawayUser::ThrowawayUser(const std::vector<const ThrowawayUser*>& alsoIn)
    : name_(newUserName()) {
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
    const passwd* user = ::getpwnam(name_.c_str());
    if (user == nullptr)
        throw std::runtime_error("no user " + name_ + " after useradd");
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    ::mkdir(home_.c_str(), 0700);
    giveTo(home_, uid_, gid_);
}

ThrowawayUser::~ThrowawayUser() {
    runQuietly({"/bin/rm", "-rf", home_});
    runQuietly({"/usr/sbin/userdel", name_});
}

void giveTo(const std::string& path, uid_t uid, gid_t gid) {
    if (::lchown(path.c_str(), uid, gid) != 0)
        throw std::runtime_error("cannot give " + path + " away");
}

ProcessResult runCliToolAs(const ThrowawayUser& user, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {BRISKLET_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, {.beforeExec = [&user] {
                          if (::initgroups(user.name().c_str(), user.gid()) != 0 ||
                              ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
                              ::_exit(126);
                          ::setenv("HOME", user.home().c_str(), 1);
                          ::unsetenv("XDG_STATE_HOME");
                      }});
}
