// A page killed in the middle of a write in place carries the mark of that write (an
// attribute of the page itself), so every later run knows it for half-written: another
// user's run, whose state folders hold no journal of it, refuses it untouched; a run of the
// user who wrote it finds the journal through the mark whatever its environment; and a
// mark that leads to no usable journal, lost or planted, only ever makes the page refused.

#include "base/causes.h"
#include "reference/reference_optimizer.h"
#include "support/cli_environment.h"
#include "support/cli_tool.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* markName = "user.brisklet.journal";

// Small, and much smaller once optimized: the write in place ends with a cut to the new
// size, and a kill there leaves the new bytes over the old ones.
std::string oldPage() {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "  <p>block " + std::to_string(i) + "</p>   <!-- a note -->\n\n";
    return bytes;
}

std::string optimized(const std::string& bytes) {
    return referenceOptimize(bytes, cliDefaults);
}

bool hasMark(const std::string& path) {
    return ::getxattr(path.c_str(), markName, nullptr, 0) >= 0;
}

bool takesUserAttributes(const std::string& folder) {
    const std::string probe = folder + "/probe";
    writeBytes(probe, "");
    const bool takes = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    ::unlink(probe.c_str());
    return takes;
}

// How many journals lie anywhere under the folder.
std::size_t journalsUnder(const std::string& folder) {
    std::size_t journals = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        journals += entry.path().filename().string().ends_with(".journal");
    return journals;
}

bool isHalfWritten(const std::string& path) {
    const std::string now = readBytes(path);
    return now != oldPage() && now != optimized(oldPage());
}

// The cause in a run's one line about the page.
bool reports(const ProcessResult& result, const std::string& page, const char* cause) {
    const std::string error = "brisklet-cli: " + page + ": " + cause + "\n";
    // A check sums up after it.
    return result.err == error ||
           result.err == error + "none of 1 file would change, 1 could not be checked\n";
}

class HalfWrittenPage : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveStrace())
            GTEST_SKIP() << "strace is missing: scripts/install-deps installs it";
        if (!takesUserAttributes(site_.path()))
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
        ::chmod(site_.path().c_str(), 0755);
    }

    // The page, with a second name so that it is written in place.
    void writePage() const {
        writeBytes(page_, oldPage());
        ASSERT_EQ(::link(page_.c_str(), site_.file("other.html").c_str()), 0);
    }

    // Kills the run in the environment at the cut of the page to its new size: the page
    // holds the new bytes over the old ones.
    void killMidWrite(const Environment& environment, const std::string& user = {}) const {
        const ProcessResult killed =
            runCliToolKilledAt("ftruncate", 1, environment, {"-q", page_}, user);
        ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
        ASSERT_TRUE(isHalfWritten(page_));
    }

    TempFolder site_;
    TempFolder home_;
    TempFolder elsewhere_;
    const std::string page_ = site_.file("p.html");
};

// A group's shared folder (root's, the group's to write, set-group-id): a member saves
// another member's page in place, as no new file could keep its owner. Killed mid-write,
// the writer's journal lies in the writer's private state folder; the page's owner, and
// root, meet only the page. Fails when writeInPlace no longer marks the page
// (journal.markPage dropped): the owner's check exits 1 and its run optimizes the mix.
TEST_F(HalfWrittenPage, IsRefusedByAnotherUsersRunsAndCompletedByItsWritersNext) {
    if (!isRoot())
        GTEST_SKIP() << "needs root: it makes throw-away users with useradd";
    const ThrowawayUser owner;
    const ThrowawayUser writer({&owner});
    makeFolder(site_.path(), 02775, 0, owner.gid());
    writeOwned(page_, oldPage(), 0664, owner.uid(), owner.gid());
    ASSERT_NO_FATAL_FAILURE(
        killMidWrite({{"HOME", writer.home()}, {"XDG_STATE_HOME", ""}}, writer.name()));
    const std::string left = readBytes(page_);

    const ProcessResult check = runCliToolAs(owner, {"--check", page_});
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_TRUE(reports(check, page_, cause::cutShortByAnotherUser)) << check.err;
    const ProcessResult ownersRun = runCliToolAs(owner, {"-q", page_});
    EXPECT_EQ(ownersRun.exitCode, 1);
    EXPECT_TRUE(reports(ownersRun, page_, cause::cutShortByAnotherUser)) << ownersRun.err;
    const ProcessResult rootsRun = runCliToolIn({{"XDG_STATE_HOME", home_.path()}}, {"-q", page_});
    EXPECT_EQ(rootsRun.exitCode, 1);
    EXPECT_TRUE(reports(rootsRun, page_, cause::cutShortByAnotherUser)) << rootsRun.err;
    EXPECT_TRUE(readBytes(page_) == left) << "another user's run wrote the half-written page";

    const ProcessResult writersRun = runCliToolAs(writer, {"-q", page_});
    EXPECT_EQ(writersRun.exitCode, 0) << writersRun.err;
    EXPECT_TRUE(readBytes(page_) == optimized(oldPage()));
    EXPECT_FALSE(hasMark(page_));
    EXPECT_EQ(fileStatus(page_).st_uid, owner.uid());
}

// Killed under one environment, the write is completed by the user's run under another,
// whose state folders do not include the one the journal went to. Fails when a run no
// longer follows the page's mark (leftOverOf's look at writeMarkerOf dropped): the run
// takes the mix for the page's content and optimizes it.
TEST_F(HalfWrittenPage, KilledInAnotherEnvironmentIsCompletedByANormalRun) {
    const Environment normal = {{"HOME", home_.path()}, {"XDG_STATE_HOME", ""}};
    struct Case {
        const char* what;
        Environment killedIn;
    };
    for (const Case& c :
         {Case{"another HOME", {{"HOME", elsewhere_.path()}, {"XDG_STATE_HOME", ""}}},
          Case{"an XDG_STATE_HOME of its own",
               {{"HOME", home_.path()}, {"XDG_STATE_HOME", elsewhere_.path()}}}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(site_.path());
        std::filesystem::create_directory(site_.path());
        ASSERT_NO_FATAL_FAILURE(writePage());
        ASSERT_NO_FATAL_FAILURE(killMidWrite(c.killedIn));

        const ProcessResult result = runCliToolIn(normal, {"-q", site_.path()});

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(readBytes(page_) == optimized(oldPage())) << "the mix was taken for content";
        EXPECT_FALSE(hasMark(page_));
        EXPECT_EQ(journalsUnder(elsewhere_.path()), 0u);
    }
}

// The journal of a marked page is gone (removed by hand, its folder lost): the page is
// half-written all the same, and no run takes it for content. Fails when a mark whose
// journal cannot be opened is ignored (markedLeftOver gives nothing instead of refusing).
TEST_F(HalfWrittenPage, WhoseJournalIsGoneIsRefusedAndReported) {
    const Environment environment = {{"HOME", home_.path()}, {"XDG_STATE_HOME", ""}};
    ASSERT_NO_FATAL_FAILURE(writePage());
    ASSERT_NO_FATAL_FAILURE(killMidWrite(environment));
    std::filesystem::remove_all(home_.file(".local"));
    const std::string left = readBytes(page_);

    for (const auto& [option, exitCode] : {std::pair{"--check", 2}, std::pair{"-q", 1}}) {
        SCOPED_TRACE(option);
        const ProcessResult result = runCliToolIn(environment, {option, page_});
        EXPECT_EQ(result.exitCode, exitCode);
        EXPECT_TRUE(reports(result, page_, cause::journalLost)) << result.err;
        EXPECT_TRUE(readBytes(page_) == left);
        EXPECT_TRUE(hasMark(page_));
    }
}

// Marks planted on a page of the user's, leading to what is no journal of the page's: the
// page's journal moved to a folder that others may write, the page's journal in its place
// under a mark of another nonce, a file of the user's by another name, a mark of no form.
// Each only makes the page refused; what it leads to is neither written nor removed. Fails
// when a marked journal's folder is taken without the state folder's checks
// (openStateFolderAt replaced by a plain open of the path), or its journal without the
// mark's nonce (the nonce comparison dropped).
TEST_F(HalfWrittenPage, AMarkLeadingElsewhereOnlyMakesThePageRefused) {
    const Environment environment = {{"HOME", home_.path()}, {"XDG_STATE_HOME", ""}};
    ASSERT_NO_FATAL_FAILURE(writePage());
    ASSERT_NO_FATAL_FAILURE(killMidWrite(environment));
    const std::string stateFolder = home_.file(".local/state/brisklet");
    const std::set<std::string> journals = folderNames(stateFolder);
    ASSERT_EQ(journals.size(), 1u);
    const std::string name = *journals.begin();
    const std::string journal = readBytes(stateFolder + "/" + name);
    std::filesystem::remove(stateFolder + "/" + name);
    const std::string open = elsewhere_.file("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ::chmod(open.c_str(), 0777);
    const std::string user = std::to_string(::geteuid()) + " 1a2b3c ";
    struct Case {
        const char* what;
        std::string planted; // a file of the user's
        std::string bytes;
        std::string mark;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"the page's journal, in a folder others may write", open + "/" + name, journal,
         user + open + "/" + name, cause::journalLost},
        {"the page's journal, of another mark", stateFolder + "/" + name, journal,
         user + stateFolder + "/" + name, cause::journalLost},
        {"a file of the user's by another name", stateFolder + "/notes", "the user's notes",
         user + stateFolder + "/notes", cause::journalLost},
        {"a mark of no form", stateFolder + "/notes", "the user's notes", "nonsense",
         cause::cutShortByAnotherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(c.planted, c.bytes);
        writeBytes(page_, oldPage());
        ASSERT_EQ(::setxattr(page_.c_str(), markName, c.mark.data(), c.mark.size(), 0), 0);

        const ProcessResult result = runCliToolIn(environment, {"-q", page_});

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(reports(result, page_, c.cause)) << result.err;
        EXPECT_TRUE(readBytes(page_) == oldPage());
        EXPECT_TRUE(readBytes(c.planted) == c.bytes);
        std::filesystem::remove(c.planted);
    }
}

// The mark must be on the disk before the page's first byte: when its flush fails (the
// journal's folder takes the first fsync, the mark the second), the save stops with the page
// untouched, and neither the mark nor the journal is left to refuse the page later. Fails
// when the mark stays after its failed flush.
TEST_F(HalfWrittenPage, WhoseMarkCannotBeFlushedIsLeftWholeAndUnmarked) {
    ASSERT_NO_FATAL_FAILURE(writePage());
    const Environment environment = {{"XDG_STATE_HOME", home_.path()}};
    const ProcessResult failed = runCliToolFailingAt("fsync", 2, "EIO", environment, {"-q", page_});
    EXPECT_EQ(failed.exitCode, 1) << failed.err;
    EXPECT_TRUE(readBytes(page_) == oldPage());
    EXPECT_FALSE(hasMark(page_));
    EXPECT_EQ(journalsUnder(home_.path()), 0u);
    const ProcessResult next = runCliToolIn(environment, {"-q", page_});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(readBytes(page_) == optimized(oldPage()));
}

} // namespace
