#pragma once

#include "support/run_process.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// A user of the system made for one test (useradd, with a group of its own) and removed
// with it (userdel). Only root can make one: tests that need a second or third user skip
// unless isRoot().
class ThrowawayUser {
  public:
    // alsoIn: the groups of other throw-away users that this one is a member of as well.
    explicit ThrowawayUser(const std::vector<const ThrowawayUser*>& alsoIn = {});
    ~ThrowawayUser();
    ThrowawayUser(const ThrowawayUser&) = delete;
    ThrowawayUser& operator=(const ThrowawayUser&) = delete;

    const std::string& name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    // The user's home, under the system's temporary folder; it holds the user's state folder.
    const std::string& home() const { return home_; }

  private:
    std::string name_;
    std::string home_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

bool isRoot();

// While it lives, this process acts as the user: the user's real and effective uid and gid,
// the user's groups and home (HOME, no XDG_STATE_HOME), so that root meets the permissions
// a plain user meets. Only root can take one on: root stays the saved uid, and the
// destructor gives everything back.
class ActingAs {
  public:
    explicit ActingAs(const ThrowawayUser& user);
    ~ActingAs();
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

  private:
    uid_t uids_[3]; // real, effective, saved
    gid_t gids_[3];
    std::vector<gid_t> groups_;
    std::optional<std::string> home_;
    std::optional<std::string> stateHome_;
};

// The user for a check that root's rights would pass (a folder that root may read or
// write all the same): when the tests run as root, a throw-away user that the check acts
// as; otherwise the tests' own user, and there is nothing to do.
class PlainUser {
  public:
    PlainUser();

    // Gives the paths to the user, so that their permission bits are the user's own.
    void owns(std::initializer_list<std::string> paths) const;
    // While the result lives, this process acts as the user.
    std::optional<ActingAs> actAs() const;

  private:
    std::optional<ThrowawayUser> user_;
};

// Gives path to the user and group.
void giveTo(const std::string& path, uid_t uid, gid_t gid);

// Makes a folder, or writes a file, with the owner and the permissions given; gives path.
std::string makeFolder(const std::string& path, mode_t mode, uid_t uid = 0, gid_t gid = 0);
std::string writeOwned(const std::string& path, std::string_view bytes, mode_t mode, uid_t uid,
                       gid_t gid);

// The command-line tool of this build, run as the user (with the user's groups and home).
ProcessResult runCliToolAs(const ThrowawayUser& user, const std::vector<std::string>& arguments);
