// brisklet-cli run by one user over folders where other users have a say: it rewrites only
// what the person who runs it means to, and every page keeps its owner, group, permissions,
// ACL and extended attributes. Each test makes throw-away users, so it needs root.

#include "reference/reference_optimizer.h"
#include "support/cli_tool.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string page = "  <p>text</p>  \n\n<!-- note -->\n<p>more</p>\n";
const std::string optimizedPage = referenceOptimize(page, cliDefaults);

// What getfacl and getfattr print of a file's ACL and extended attributes, to compare
// before and after. A listing that failed prints nothing, and two of them would compare
// equal: each must succeed, and getfacl prints at least the owner's entries.
struct Listing {
    std::string acl;
    std::string attributes;
    bool operator==(const Listing&) const = default;
};

void listFile(const std::string& path, Listing* listing) {
    const ProcessResult acl = runProcess({"/usr/bin/getfacl", "-n", path});
    ASSERT_EQ(acl.exitCode, 0) << endOf({"getfacl", path}, acl) << "\n" << acl.err;
    ASSERT_NE(acl.out.find("user::"), std::string::npos) << acl.out;
    const ProcessResult attributes = runProcess({"/usr/bin/getfattr", "-d", path});
    ASSERT_EQ(attributes.exitCode, 0) << endOf({"getfattr", path}, attributes) << "\n"
                                      << attributes.err;
    *listing = {acl.out, attributes.out};
}

void PrintTo(const Listing& listing, std::ostream* out) {
    *out << "\n" << listing.acl << listing.attributes;
}

class TwoUsers : public testing::Test {
  protected:
    void SetUp() override {
        if (!isRoot())
            GTEST_SKIP() << "needs root: it makes throw-away users with useradd";
        ::chmod(top.path().c_str(), 0755);
    }
    TempFolder top;
};

// Another user plants a link to a file only root may read in a folder everybody may write;
// root then optimizes that folder.
TEST_F(TwoUsers, RootRefusesALinkThatAnotherUserPlanted) {
    const ThrowawayUser mallory;
    const std::string secret = makeFolder(top.file("secret"), 0700);
    const std::string config = writeOwned(secret + "/config.html", page, 0600, 0, 0);
    const std::string shared = makeFolder(top.file("shared"), 01777);
    const std::string planted = shared + "/page.html";
    ASSERT_EQ(::symlink(config.c_str(), planted.c_str()), 0);
    giveTo(planted, mallory.uid(), mallory.gid());
    const std::string own = writeOwned(shared + "/own.html", page, 0644, 0, 0);

    const ProcessResult result = runCliTool({"-q", shared});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "brisklet-cli: " + planted + ": a link leads to a file of another owner\n");
    EXPECT_EQ(readBytes(config), page);
    EXPECT_TRUE(S_ISLNK(fileStatus(planted).st_mode));
    EXPECT_EQ(readBytes(own), optimizedPage);
}

// Bob optimizes Alice's folder, in which Alice put a link to Bob's own script; and Bob's
// own link to his own page works as ever.
TEST_F(TwoUsers, AUserIsNotTurnedAgainstTheirOwnFiles) {
    const ThrowawayUser alice;
    const ThrowawayUser bob;
    const std::string bobs = makeFolder(top.file("bob"), 0755, bob.uid(), bob.gid());
    const std::string script = "#!/bin/sh\n# <!-- not a page -->\necho hello\n";
    const std::string scriptPath = writeOwned(bobs + "/run.sh", script, 0755, bob.uid(), bob.gid());
    const std::string alices = makeFolder(top.file("alice"), 0755, alice.uid(), alice.gid());
    const std::string planted = alices + "/index.html";
    ASSERT_EQ(::symlink(scriptPath.c_str(), planted.c_str()), 0);
    giveTo(planted, alice.uid(), alice.gid());

    const ProcessResult attacked = runCliToolAs(bob, {"-q", alices});
    EXPECT_EQ(attacked.exitCode, 1);
    EXPECT_EQ(attacked.err,
              "brisklet-cli: " + planted + ": a link leads to a file of another owner\n");
    EXPECT_EQ(readBytes(scriptPath), script);

    const std::string target = writeOwned(bobs + "/page.htm", page, 0644, bob.uid(), bob.gid());
    const std::string ownLink = bobs + "/link.html";
    ASSERT_EQ(::symlink("page.htm", ownLink.c_str()), 0);
    giveTo(ownLink, bob.uid(), bob.gid());
    const ProcessResult own = runCliToolAs(bob, {"-q", ownLink});
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(readBytes(target), optimizedPage);
    EXPECT_TRUE(S_ISLNK(fileStatus(ownLink).st_mode));
}

// Bob may write Alice's page through their shared group, but a new file of Bob's could not
// be Alice's: the page is written in place and stays hers.
TEST_F(TwoUsers, AnotherUsersGroupWritablePageStaysTheirs) {
    const ThrowawayUser alice;
    const ThrowawayUser bob({&alice});
    const std::string site = makeFolder(top.file("site"), 02775, alice.uid(), alice.gid());
    const std::string path = writeOwned(site + "/index.html", page, 0664, alice.uid(), alice.gid());
    const struct stat before = fileStatus(path);

    const ProcessResult result = runCliToolAs(bob, {"-q", site});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(path), optimizedPage);
    const struct stat after = fileStatus(path);
    EXPECT_EQ(after.st_uid, alice.uid());
    EXPECT_EQ(after.st_gid, alice.gid());
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(hiddenFolderNames(site), std::set<std::string>{});
}

// A folder that takes no new files from Bob, holding a page of his: written in place, its
// journal kept in Bob's state folder while it works.
TEST_F(TwoUsers, APageInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
    const ThrowawayUser bob;
    const std::string closed = makeFolder(top.file("closed"), 0755);
    const std::string path = writeOwned(closed + "/page.html", page, 0644, bob.uid(), bob.gid());
    const ino_t inode = fileStatus(path).st_ino;

    const ProcessResult result = runCliToolAs(bob, {"-q", path});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(path), optimizedPage);
    EXPECT_EQ(fileStatus(path).st_ino, inode);
    const std::string state = bob.home() + "/.local/state/brisklet";
    EXPECT_TRUE(S_ISDIR(fileStatus(state).st_mode));
    EXPECT_EQ(fileStatus(state).st_mode & 07777, 0700u);
    EXPECT_EQ(hiddenFolderNames(state), std::set<std::string>{});
}

// ACL entries, a folder's default ACL and extended attributes: after the run every page
// shows exactly what it showed before, and nobody gains a right.
TEST_F(TwoUsers, AclsAndExtendedAttributesStayAsTheyWere) {
    const ThrowawayUser reader;
    const std::string site = makeFolder(top.file("site"), 0755);
    const std::string plain = writeOwned(site + "/plain.html", page, 0640, 0, 0);
    const std::string withAcl = writeOwned(site + "/acl.html", page, 0640, 0, 0);
    const std::string withAttribute = writeOwned(site + "/attr.html", page, 0644, 0, 0);
    const std::string user = "u:" + std::to_string(reader.uid());
    if (runProcess({"/usr/bin/setfacl", "-m", user + ":r", withAcl}).exitCode != 0 ||
        runProcess({"/usr/bin/setfattr", "-n", "user.note", "-v", "kept", withAttribute})
                .exitCode != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no ACLs or user attributes";
    ASSERT_EQ(runProcess({"/usr/bin/setfacl", "-d", "-m", user + ":rw", site}).exitCode, 0);
    std::vector<Listing> before(3);
    std::size_t i = 0;
    for (const std::string& path : {plain, withAcl, withAttribute})
        ASSERT_NO_FATAL_FAILURE(listFile(path, &before[i++]));
    // The listings show what was set, so that "the same after" means something.
    EXPECT_NE(before[1].acl.find("user:" + std::to_string(reader.uid()) + ":r--"),
              std::string::npos)
        << before[1].acl;
    EXPECT_NE(before[2].attributes.find("user.note=\"kept\""), std::string::npos)
        << before[2].attributes;

    const ProcessResult result = runCliTool({"-q", site});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    i = 0;
    for (const std::string& path : {plain, withAcl, withAttribute}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(readBytes(path), optimizedPage);
        Listing after;
        ASSERT_NO_FATAL_FAILURE(listFile(path, &after));
        EXPECT_EQ(after, before[i++]);
    }
    EXPECT_EQ(fileStatus(plain).st_mode & 07777, 0640u);
}

} // namespace
