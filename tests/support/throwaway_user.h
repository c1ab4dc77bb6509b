#pragma once

#include "support/run_process.h"

#include <string>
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

// Gives path to the user and group.
void giveTo(const std::string& path, uid_t uid, gid_t gid);

// The command-line tool of this build, run as the user (with the user's groups and home).
ProcessResult runCliToolAs(const ThrowawayUser& user, const std::vector<std::string>& arguments);
