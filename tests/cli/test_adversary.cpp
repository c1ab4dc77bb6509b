// brisklet-cli against someone who wants it to write where the person running it never
// pointed it (folders swapped for links, links of another owner, names planted in shared
// folders, a state folder in another user's hands), and against kills at exact points of a
// write in place, after which the page may be reached by its other name. A run stays inside
// the folder tree it was given; the journal of a write in place lives only in the running
// user's own state folder, and any later run over the page, whatever its name, completes
// that write or leaves the page alone.

#include "base/causes.h"
#include "reference/reference_optimizer.h"
#include "support/cli_environment.h"
#include "support/cli_tool.h"
#include "support/escaped.h"
#include "support/folder_watch.h"
#include "support/inode_flag.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <pwd.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string page = "  <p>text</p>  \n\n<!-- note -->\n<p>more</p>\n";

std::string optimized(const std::string& bytes) {
    return referenceOptimize(bytes, cliDefaults);
}

// A link made by the user (root when there is none).
void linkAs(const std::string& target, const std::string& link, const ThrowawayUser* owner) {
    if (::symlink(target.c_str(), link.c_str()) != 0)
        throw std::runtime_error("cannot make the link " + link);
    if (owner != nullptr)
        giveTo(link, owner->uid(), owner->gid());
}

// One block of the large pages: blanks to trim, blank lines, comments on one line and across
// two. Every comment closes inside its block and leaves no blank behind, so the reference of
// a page of blocks is the blocks' references joined (the reference is far too slow for
// megabytes at once), and an optimized page stays as it is when optimized again.
std::string pageBlock(int n) {
    const std::string i = std::to_string(n);
    const std::string lines[] = {
        "  <tr><td>row " + i + "</td>  \n",
        "\n",
        "\t<td>cell " + i + "</td><!-- note " + i + " -->\r\n",
        "   \r\n",
        "<div><!-- begins " + i + "\n",
        "  and ends --> here</div>\n",
        "<p>text " + i + "</p>\n",
        "\n",
        "    <!-- only " + i + " --><p>after</p>   \n",
        "</tr>\n",
    };
    std::string block;
    for (const std::string& line : lines)
        block += line;
    return block;
}

struct LargePage {
    std::string old;
    std::string optimized;    // the reference's, with the default clean-ups
    std::string keptComments; // the reference's, with --no-comments
};

// 300,000 lines: large enough that its write in place takes several system calls.
const LargePage& largePage() {
    static const LargePage built = [] {
        OptimizeOptions keepComments = cliDefaults;
        keepComments.comments = false;
        LargePage large;
        for (int n = 0; n < 30000; ++n) {
            const std::string block = pageBlock(n);
            large.old += block;
            large.optimized += referenceOptimize(block, cliDefaults);
            large.keptComments += referenceOptimize(block, keepComments);
        }
        return large;
    }();
    return built;
}

// The blocks are what largePage() takes them for.
void checkBlocks() {
    const std::string two = pageBlock(1) + pageBlock(2);
    ASSERT_EQ(optimized(two), optimized(pageBlock(1)) + optimized(pageBlock(2)));
    ASSERT_EQ(optimized(optimized(two)), optimized(two));
    ASSERT_NE(optimized(two), two);
}

// A page of tens of megabytes, which keeps a run busy for a while.
const std::string& hugePage() {
    static const std::string huge = [] {
        std::string bytes;
        for (int n = 0; bytes.size() < (24u << 20); ++n)
            bytes += pageBlock(n);
        return bytes;
    }();
    return huge;
}

// A kill tests what the process leaves behind, not what a disk keeps through a power loss,
// so the pages of the kills may live in memory.
std::string memoryFolderParent() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "";
}

// What a save may leave in a folder: its hidden files, and journals by any name.
std::set<std::string> savesLeftIn(const std::string& folder) {
    std::set<std::string> names = folderNames(folder);
    std::erase_if(names, [](const std::string& name) {
        return !name.starts_with(".brisklet-") && !name.ends_with(".journal");
    });
    return names;
}

// Which file each entry of a folder is, its size, time and mode: any write, new name or
// removal shows.
std::map<std::string, std::string> entriesOf(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const std::string& name : folderNames(folder)) {
        const struct stat st = fileStatus(folder + "/" + name);
        entries[folder + "/" + name] =
            std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " bytes, mode " +
            std::to_string(st.st_mode) + ", changed " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec);
    }
    return entries;
}

// Runs of root keep their state in a private folder of the test's, never in root's home.
class RootRuns : public testing::Test {
  protected:
    void SetUp() override {
        if (!isRoot())
            GTEST_SKIP() << "needs root: it makes throw-away users with useradd, mounts a tmpfs "
                            "and sets inode flags";
        ::chmod(top_.path().c_str(), 0755);
        ::chmod(elsewhere_.path().c_str(), 0755);
    }

    Environment environment() const { return {{"XDG_STATE_HOME", state_.path()}}; }
    ProcessResult run(const std::vector<std::string>& arguments) const {
        return runCliToolIn(environment(), arguments);
    }

    TempFolder top_;       // the tree given to the runs
    TempFolder elsewhere_; // outside it: the victim's pages
    TempFolder state_;
};

// ---------------------------------------------------------------------------------------
// A folder of the tree swapped for a link while the run is inside it.

struct SwapMoment {
    const char* name;
    std::uint32_t event; // in the folder being swapped
    bool (*isTrigger)(const std::string& name);
};

void PrintTo(const SwapMoment& moment, std::ostream* out) {
    *out << moment.name;
}

// The attacker's move: the folder goes aside and a link of theirs to the victim's folder
// takes its name.
void swapForLink(const std::string& folder, const std::string& victims,
                 const ThrowawayUser& attacker) {
    if (::rename(folder.c_str(), (folder + ".real").c_str()) != 0 ||
        ::symlink(victims.c_str(), folder.c_str()) != 0 ||
        ::lchown(folder.c_str(), attacker.uid(), attacker.gid()) != 0)
        throw std::runtime_error("cannot swap " + folder + " for a link");
}

class FolderSwappedMidRun : public RootRuns, public testing::WithParamInterface<SwapMoment> {};

// The attacker owns a folder deep in the tree root optimizes. While root works on the
// attacker's large page there, the attacker puts a link in the folder's place: to the
// victim's private folder, or to a folder of the attacker's own outside the tree (which the
// link rule lets pass). The rest of the folder must not be looked for behind the link.
TEST_P(FolderSwappedMidRun, TheRunNeverFollowsItOutOfTheTree) {
    const SwapMoment& moment = GetParam();
    const ThrowawayUser attacker;
    const ThrowawayUser victim;
    for (const bool toAttackersOwn : {false, true}) {
        int swappedInTime = 0;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(
                std::string(toAttackersOwn ? "the attacker's own folder" : "the victim's") +
                ", round " + std::to_string(round));
            const TempFolder top;
            const TempFolder elsewhere;
            ::chmod(top.path().c_str(), 0755);
            ::chmod(elsewhere.path().c_str(), 0755);
            const std::string att =
                makeFolder(top.file("att"), 0755, attacker.uid(), attacker.gid());
            const std::string sub = makeFolder(att + "/sub", 0755, attacker.uid(), attacker.gid());
            writeOwned(sub + "/a.html", hugePage(), 0644, attacker.uid(), attacker.gid());
            writeOwned(sub + "/index.html", page, 0644, attacker.uid(), attacker.gid());
            const ThrowawayUser& owner = toAttackersOwn ? attacker : victim;
            const std::string victims =
                makeFolder(elsewhere.file("outside"), 0700, owner.uid(), owner.gid());
            const std::string target =
                writeOwned(victims + "/index.html", page, 0644, owner.uid(), owner.gid());
            const ino_t targetInode = fileStatus(target).st_ino;

            FolderWatch watch;
            watch.add(sub, moment.event | IN_OPEN | IN_MOVE_SELF);
            ChildProcess cli({BRISKLET_CLI, "-r", top.path()}, withEnvironment(environment()));
            std::atomic<bool> ended{false};
            ProcessResult result;
            std::vector<FolderWatch::Event> events;
            bool swapped = false;
            {
                const std::jthread waiter([&] {
                    result = cli.wait();
                    ended = true;
                });
                while (!swapped && !ended)
                    for (const FolderWatch::Event& event : watch.take(100ms)) {
                        events.push_back(event);
                        if (!swapped && (event.mask & moment.event) != 0 &&
                            moment.isTrigger(event.name)) {
                            swapForLink(sub, victims, attacker);
                            swapped = true;
                        }
                    }
            }
            for (const FolderWatch::Event& event : watch.take())
                events.push_back(event);
            // In time when the run had yet to open the folder's index.html: the rename is queued
            // among the folder's events in the order things happened.
            for (const FolderWatch::Event& event : events) {
                if ((event.mask & IN_MOVE_SELF) != 0) {
                    ++swappedInTime;
                    break;
                }
                if ((event.mask & IN_OPEN) != 0 && event.name == "index.html")
                    break;
            }

            EXPECT_EQ(readBytes(target), page) << result.err;
            EXPECT_EQ(fileStatus(target).st_ino, targetInode);
        }
        std::printf("%d of 2 swaps came before the run reached the folder's second page\n",
                    swappedInTime);
        ASSERT_GT(swappedInTime, 0) << "no swap came in time: the runs prove nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, FolderSwappedMidRun,
    testing::Values(SwapMoment{"WhileTheLargePageIsRead", IN_OPEN,
                               [](const std::string& name) { return name == "a.html"; }},
                    SwapMoment{"OnceItsTemporaryFileIsMade", IN_CREATE,
                               [](const std::string& name) {
                                   return name.starts_with(".brisklet-") && name.ends_with(".tmp");
                               }}),
    [](const testing::TestParamInfo<SwapMoment>& test) { return test.param.name; });

// ---------------------------------------------------------------------------------------
// Links to folders, made before the run.

// The attacker's folder att in the tree given to the run, and the victim's folder of pages
// outside it; each case puts a link named sub into att.
struct LinkScene {
    const ThrowawayUser& attacker;
    const ThrowawayUser& victim;
    std::string att;
    std::string victimsBase; // the victim's, holding the folder of pages
    std::string pages;       // the victim's private folder with index.html
    std::string sub() const { return att + "/sub"; }
};

struct LinkCase {
    const char* name;
    bool followed;
    void (*make)(const LinkScene& scene);
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderLinks : public RootRuns, public testing::WithParamInterface<LinkCase> {};

// Root is given a path through a link to a folder, as a folder to optimize or in a page's
// path: every link on the way must lead to a folder of the link's own owner.

TEST_P(FolderLinks, AreFollowedOnlyToAFolderOfTheLinksOwner) {
    const LinkCase& c = GetParam();
    const ThrowawayUser attacker;
    const ThrowawayUser victim;
    const std::string base =
        makeFolder(elsewhere_.file("victim"), 0755, victim.uid(), victim.gid());
    const LinkScene scene{attacker, victim,
                          makeFolder(top_.file("att"), 0755, attacker.uid(), attacker.gid()), base,
                          makeFolder(base + "/pages", 0700, victim.uid(), victim.gid())};
    const std::string target =
        writeOwned(scene.pages + "/index.html", page, 0644, victim.uid(), victim.gid());
    c.make(scene);

    for (const std::string& path : {scene.sub(), scene.sub() + "/index.html"}) {
        SCOPED_TRACE(path);
        writeBytes(target, page);
        const ino_t inode = fileStatus(target).st_ino;
        const ProcessResult result = run({path});
        if (c.followed) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(readBytes(target), optimized(page));
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err,
                      "brisklet-cli: " + path + ": a link leads to a folder of another owner\n");
            EXPECT_EQ(readBytes(target), page);
            EXPECT_EQ(fileStatus(target).st_ino, inode);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, FolderLinks,
    testing::Values(LinkCase{"AttackersLink", false,
                             [](const LinkScene& s) { linkAs(s.pages, s.sub(), &s.attacker); }},
                    // The rule is the link's owner against the folder's, whoever made the link.
                    LinkCase{"RootsOwnLink", false,
                             [](const LinkScene& s) { linkAs(s.pages, s.sub(), nullptr); }},
                    LinkCase{"AttackersLinkToVictimsLink", false,
                             [](const LinkScene& s) {
                                 linkAs(s.pages, s.victimsBase + "/link", &s.victim);
                                 linkAs(s.victimsBase + "/link", s.sub(), &s.attacker);
                             }},
                    // The victim's own link, but the attacker's link is on the way to its target.
                    LinkCase{"AttackersLinkInsideVictimsLinkTarget", false,
                             [](const LinkScene& s) {
                                 linkAs(s.victimsBase, s.att + "/hop", &s.attacker);
                                 linkAs(s.att + "/hop/pages", s.sub(), &s.victim);
                             }},
                    LinkCase{"VictimsOwnLink", true,
                             [](const LinkScene& s) { linkAs(s.pages, s.sub(), &s.victim); }},
                    LinkCase{"VictimsLinkToVictimsLink", true,
                             [](const LinkScene& s) {
                                 linkAs(s.pages, s.victimsBase + "/link", &s.victim);
                                 linkAs(s.victimsBase + "/link", s.sub(), &s.victim);
                             }}),
    [](const testing::TestParamInfo<LinkCase>& test) { return test.param.name; });

class RecursiveRun : public RootRuns {};

// Taking subfolders, a run passes over a linked one without a word: it was not named.
TEST_F(RecursiveRun, PassesOverALinkedSubfolder) {
    const ThrowawayUser attacker;
    const ThrowawayUser victim;
    const std::string att = makeFolder(top_.file("att"), 0755, attacker.uid(), attacker.gid());
    const std::string own =
        writeOwned(att + "/own.html", page, 0644, attacker.uid(), attacker.gid());
    const std::string pages =
        makeFolder(elsewhere_.file("pages"), 0700, victim.uid(), victim.gid());
    const std::string target =
        writeOwned(pages + "/index.html", page, 0644, victim.uid(), victim.gid());
    linkAs(pages, att + "/sub", &attacker);

    const ProcessResult result = run({"-q", "-r", top_.path()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readBytes(own), optimized(page));
    EXPECT_EQ(readBytes(target), page);
}

// ---------------------------------------------------------------------------------------
// A page with two names (A/p.html and B/p.html), killed at exact points of its write in
// place.

// The system calls of a write: each of them is a point where a run is killed.
const char* const writeCalls[] = {"pwrite64",  "write",     "fdatasync", "fsync",
                                  "ftruncate", "fallocate", "unlinkat",  "renameat"};
// More calls of one kind than any run makes.
constexpr int maxCalls = 64;

class KilledInPlaceWrite : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(haveStrace()) << "strace is missing: scripts/install-deps installs it";
        ASSERT_NO_FATAL_FAILURE(checkBlocks());
        writeBytes(page_, largePage().old);
        ASSERT_EQ(::link(page_.c_str(), other_.c_str()), 0);
    }

    Environment environment() const { return {{"XDG_STATE_HOME", state_.path()}}; }
    ProcessResult run(const std::vector<std::string>& arguments) const {
        return runCliToolIn(environment(), arguments);
    }
    ProcessResult runKilledAt(const std::string& call, int nth) const {
        return runCliToolKilledAt(call, nth, environment(), {"-q", page_});
    }
    std::string stateFolder() const { return state_.path() + "/brisklet"; }

    bool holdsAMix() const {
        const std::string now = readBytes(page_);
        return now != largePage().old && now != largePage().optimized;
    }

    // Nothing of the killed run stays: the page gets its old bytes back, in place, without
    // the mark of the write.
    void startOver() const {
        for (const std::string& folder : {a_.path(), b_.path(), stateFolder()})
            for (const std::string& name : savesLeftIn(folder))
                std::filesystem::remove_all(folder + "/" + name);
        writeBytes(page_, largePage().old);
        ::removexattr(page_.c_str(), "user.brisklet.journal");
    }

    // Kills runs over A/p.html at one point after another until one leaves the page half
    // written.
    bool killMidWrite() const {
        for (const char* call : writeCalls)
            for (int nth = 1; nth <= maxCalls; ++nth) {
                const bool killed = runKilledAt(call, nth).signal == SIGKILL;
                if (killed && holdsAMix())
                    return true;
                startOver();
                if (!killed)
                    break;
            }
        return false;
    }

    void expectNoSaveLeft() const {
        EXPECT_EQ(hiddenFolderNames(a_.path()), std::set<std::string>{});
        EXPECT_EQ(hiddenFolderNames(b_.path()), std::set<std::string>{});
        EXPECT_EQ(savesLeftIn(stateFolder()), std::set<std::string>{});
    }

    TempFolder a_{memoryFolderParent()};
    TempFolder b_{memoryFolderParent()};
    TempFolder state_;
    const std::string page_ = a_.file("p.html");
    const std::string other_ = b_.file("p.html");
};

// Whichever point the kill hit, a run over the page's other folder finds the page's journal
// and leaves the page exactly optimized: the killed write completed, or the old bytes
// optimized. Only a kill that left a mix shows that the journal was found.
TEST_F(KilledInPlaceWrite, ARunByTheOtherNameCompletesIt) {
    const LargePage& large = largePage();
    int kills = 0;
    int leftOld = 0;
    int leftOptimized = 0;
    int leftMixed = 0;
    for (const char* call : writeCalls) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
            ASSERT_LE(nth, maxCalls) << "still killed after that many calls";
            const ProcessResult killed = runKilledAt(call, nth);
            if (killed.signal != SIGKILL) {
                EXPECT_EQ(killed.exitCode, 0) << killed.err;
                startOver();
                break;
            }
            ++kills;
            const std::string left = readBytes(page_);
            ++(left == large.old ? leftOld : left == large.optimized ? leftOptimized : leftMixed);

            const ProcessResult completing = run({"-q", b_.path()});

            EXPECT_EQ(completing.exitCode, 0) << completing.err;
            const std::string now = readBytes(other_);
            EXPECT_TRUE(now == large.optimized) << firstDifference(large.optimized, now);
            EXPECT_EQ(fileStatus(page_).st_ino, fileStatus(other_).st_ino);
            expectNoSaveLeft();
            startOver();
        }
    }
    std::printf("%d kills: %d left the old bytes, %d the optimized bytes, %d a mix\n", kills,
                leftOld, leftOptimized, leftMixed);
    ASSERT_GT(leftMixed, 0) << "no kill left the page half written: the runs prove nothing";
}

// A check and a dry run read the half-written page and say so; neither writes it, nor
// completes it, nor removes anything.
TEST_F(KilledInPlaceWrite, CheckAndDryRunLeaveAHalfWrittenPageAsItIs) {
    const auto everything = [this] {
        std::map<std::string, std::string> entries;
        for (const std::string& folder : {a_.path(), b_.path(), state_.path(), stateFolder()})
            entries.merge(entriesOf(folder));
        return entries;
    };
    struct Case {
        const char* option;
        int exitCode;
    };
    for (const Case& c : {Case{"--check", 2}, Case{"-n", 1}}) {
        SCOPED_TRACE(c.option);
        startOver();
        ASSERT_TRUE(killMidWrite()) << "no kill left the page half written";
        // A temporary file that a killed run left: a run that writes would remove it.
        a_.write(".brisklet-abcdefghij.tmp", "left by a killed run");
        const std::string bytes = readBytes(page_);
        const std::map<std::string, std::string> before = everything();

        const ProcessResult result = run({c.option, a_.path()});

        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.starts_with("brisklet-cli: " + page_ + ": ")) << result.err;
        EXPECT_NE(result.err.find("half-written"), std::string::npos) << result.err;
        // One error; a check sums up after it.
        const bool check = std::string(c.option) == "--check";
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), check ? 2 : 1)
            << result.err;
        EXPECT_TRUE(readBytes(page_) == bytes) << "the half-written page was written";
        EXPECT_EQ(everything(), before);
    }
}

// Someone put the page's old bytes back after the kill: its journal is stale, and the next
// run optimizes the page afresh with its own options.
TEST_F(KilledInPlaceWrite, APageWhoseOldBytesWereRestoredIsOptimizedAfresh) {
    const LargePage& large = largePage();
    ASSERT_TRUE(killMidWrite()) << "no kill left the page half written";
    const ino_t inode = fileStatus(page_).st_ino;
    writeBytes(page_, large.old);
    ASSERT_EQ(fileStatus(page_).st_ino, inode);

    const ProcessResult result = run({"--no-comments", page_});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string now = readBytes(page_);
    EXPECT_TRUE(now == large.keptComments) << firstDifference(large.keptComments, now);
    const std::string report = page_ + ": " + std::to_string(large.old.size()) + " -> " +
                               std::to_string(large.keptComments.size()) + " bytes\n";
    EXPECT_NE(result.out.find(report), std::string::npos) << result.out;
    expectNoSaveLeft();
}

// Another program wrote the page after the kill: its bytes are the page now. The run says so
// and drops the journal; the run after it optimizes those bytes as any page.
TEST_F(KilledInPlaceWrite, APageThatAnotherProgramWroteSinceKeepsItsBytes) {
    ASSERT_TRUE(killMidWrite()) << "no kill left the page half written";
    const std::string theirs = "<!-- theirs -->\n  <p>written by another program</p>\n\n";
    writeBytes(page_, theirs);

    const ProcessResult result = run({"-q", other_});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("brisklet-cli: " + other_ + ": ")) << result.err;
    EXPECT_NE(result.err.find("another program"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(other_), theirs);
    expectNoSaveLeft();

    const ProcessResult next = run({"-q", other_});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(readBytes(other_), optimized(theirs));
}

// ---------------------------------------------------------------------------------------
// Names of a save's hidden files, planted by another user in a shared folder.

enum class Planted { File, Fifo, Folder, LinkToShadow };

struct PlantCase {
    const char* name;
    bool journalName; // the page's journal's name, else a temporary file's
    Planted kind;
};

void PrintTo(const PlantCase& c, std::ostream* out) {
    *out << c.name;
}

void plant(const std::string& path, Planted kind, const ThrowawayUser& owner) {
    switch (kind) {
    case Planted::File:
        writeBytes(path, "planted\n");
        break;
    case Planted::Fifo:
        ::mkfifo(path.c_str(), 0644);
        break;
    case Planted::Folder:
        ::mkdir(path.c_str(), 0755);
        break;
    case Planted::LinkToShadow:
        ::symlink("/etc/shadow", path.c_str());
        break;
    }
    giveTo(path, owner.uid(), owner.gid());
}

// The planted thing as it stands: its kind, identity and owner, and what it holds.
std::string standing(const std::string& path) {
    const struct stat st = fileStatus(path);
    std::string text = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                       std::to_string(st.st_uid) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode))
        text += " " + readBytes(path);
    else if (S_ISLNK(st.st_mode))
        text += " -> " + std::filesystem::read_symlink(path).string();
    else if (S_ISDIR(st.st_mode))
        text += " holding " + std::to_string(folderNames(path).size());
    return text;
}

std::string journalNameOf(const std::string& path) {
    const struct stat st = fileStatus(path);
    char name[64];
    std::snprintf(name, sizeof name, ".brisklet-%016llx-%016llx.journal",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return name;
}

// /etc/shadow without the lines of throwaway users, which tests running beside this one add
// and remove.
std::string shadowOfRealUsers() {
    std::istringstream lines(readBytes("/etc/shadow"));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("brisklet-t"))
            kept += line + "\n";
    return kept;
}

class PlantedNames : public RootRuns, public testing::WithParamInterface<PlantCase> {};

// The victim's page has a second link, so it is written in place behind a journal; the
// attacker has put something under the name of that journal, or of a temporary file, beside
// it, in the victim's folder that everybody may write. Neither the victim's runs nor root's
// use it, follow it or remove it.
TEST_P(PlantedNames, AreNeitherUsedNorRemoved) {
    const PlantCase& c = GetParam();
    const ThrowawayUser attacker;
    const ThrowawayUser victim;
    const std::string shared = makeFolder(top_.file("shared"), 01777, victim.uid(), victim.gid());
    const std::string own = makeFolder(top_.file("own"), 0755, victim.uid(), victim.gid());
    const std::string path =
        writeOwned(shared + "/page.html", page, 0644, victim.uid(), victim.gid());
    ASSERT_EQ(::link(path.c_str(), (own + "/page.html").c_str()), 0);
    const std::string planted =
        shared + "/" + (c.journalName ? journalNameOf(path) : ".brisklet-0123456789.tmp");
    plant(planted, c.kind, attacker);
    const std::string plantedBefore = standing(planted);
    const std::string shadow = shadowOfRealUsers();
    const ino_t inode = fileStatus(path).st_ino;

    for (const bool asRoot : {false, true})
        for (const std::string& given : {path, shared}) {
            SCOPED_TRACE((asRoot ? "root on " : "the victim on ") + given);
            writeBytes(path, page);
            const ProcessResult result =
                asRoot ? run({"-q", given}) : runCliToolAs(victim, {"-q", given});

            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(readBytes(path), optimized(page));
            EXPECT_EQ(fileStatus(own + "/page.html").st_ino, inode);
            EXPECT_EQ(standing(planted), plantedBefore);
            EXPECT_EQ(shadowOfRealUsers(), shadow);
            EXPECT_EQ(savesLeftIn(victim.home() + "/.local/state/brisklet"),
                      std::set<std::string>{});
            EXPECT_EQ(savesLeftIn(state_.path() + "/brisklet"), std::set<std::string>{});
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PlantedNames,
    testing::Values(PlantCase{"FileUnderTheJournalsName", true, Planted::File},
                    PlantCase{"FifoUnderTheJournalsName", true, Planted::Fifo},
                    PlantCase{"FolderUnderTheJournalsName", true, Planted::Folder},
                    PlantCase{"LinkToShadowUnderTheJournalsName", true, Planted::LinkToShadow},
                    PlantCase{"FileUnderATemporaryName", false, Planted::File},
                    PlantCase{"FifoUnderATemporaryName", false, Planted::Fifo}),
    [](const testing::TestParamInfo<PlantCase>& test) { return test.param.name; });

// ---------------------------------------------------------------------------------------
// Folders that take new names but let none go (append-only), or take none (immutable).

struct FlagCase {
    const char* name;
    int flag;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << c.name;
}

class FlaggedFolder : public RootRuns, public testing::WithParamInterface<FlagCase> {};

// Such a folder refuses what a save by a new file needs (removing the new file's name by a
// rename, or making it at all): the page is written in place instead, and nothing is left in
// a folder that would never let it go.
TEST_P(FlaggedFolder, ItsPageIsOptimizedAndNothingIsLeftInIt) {
    const SmallFileSystem fileSystem(16 << 20);
    ASSERT_TRUE(fileSystem.mounted()) << "cannot mount a tmpfs";
    const std::string folder = makeFolder(fileSystem.path() + "/site", 0755);
    const std::string path = folder + "/index.html";
    writeBytes(path, page);
    const InodeFlag flag(folder, GetParam().flag);
    ASSERT_TRUE(flag.isSet()) << flag.failure();

    const ProcessResult result = run({folder});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readBytes(path), optimized(page));
    EXPECT_EQ(hiddenFolderNames(folder), std::set<std::string>{});
    EXPECT_EQ(savesLeftIn(state_.path() + "/brisklet"), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cli, FlaggedFolder,
                         testing::Values(FlagCase{"AppendOnly", FS_APPEND_FL},
                                         FlagCase{"Immutable", FS_IMMUTABLE_FL}),
                         [](const testing::TestParamInfo<FlagCase>& test) {
                             return test.param.name;
                         });

// ---------------------------------------------------------------------------------------
// A state folder that the environment names but another user has a say in.

enum class ForeignState { VictimsLinkToRootOnlyFolder, VictimsFolder, WritableByOthers };

struct StateCase {
    const char* name;
    ForeignState kind;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

// The folders of root's own state folder, where a run falls back to, that a run makes go
// again once empty; what was there before stays. Only empty ones: another run of root's
// (another test) may be using them meanwhile.
class RootsStateFolderKept {
  public:
    RootsStateFolderKept() {
        const passwd* root = ::getpwuid(0);
        const std::string home = root != nullptr ? root->pw_dir : "/root";
        for (const char* tail : {"/.local", "/.local/state", "/.local/state/brisklet"})
            if (const std::string path = home + tail; !std::filesystem::exists(path))
                missing_.push_back(path);
    }
    ~RootsStateFolderKept() {
        for (auto path = missing_.rbegin(); path != missing_.rend(); ++path)
            ::rmdir(path->c_str());
    }

  private:
    std::vector<std::string> missing_;
};

class StateFolderOfAnotherUser : public RootRuns, public testing::WithParamInterface<StateCase> {};

// Root's run with the environment of the victim's shell (su without -) writes a page in
// place: none of its journal goes where the victim, or anybody but root, has a say.
TEST_P(StateFolderOfAnotherUser, GetsNothingOfRoots) {
    const ForeignState kind = GetParam().kind;
    const ThrowawayUser victim;
    const std::string home = victim.home();
    makeFolder(home + "/.local", 0700, victim.uid(), victim.gid());
    makeFolder(home + "/.local/state", 0700, victim.uid(), victim.gid());
    const TempFolder rootOnly;
    const TempFolder writable;
    ::chmod(writable.path().c_str(), 0777);
    std::vector<std::string> watched = {home, home + "/.local", home + "/.local/state",
                                        rootOnly.path(), writable.path()};
    Environment environment = {{"HOME", home}, {"XDG_STATE_HOME", ""}};
    if (kind == ForeignState::VictimsLinkToRootOnlyFolder)
        linkAs(rootOnly.path(), home + "/.local/state/brisklet", &victim);
    if (kind == ForeignState::VictimsFolder)
        watched.push_back(
            makeFolder(home + "/.local/state/brisklet", 0700, victim.uid(), victim.gid()));
    if (kind == ForeignState::WritableByOthers)
        environment[1].second = writable.path();

    // The page's folder takes no new files: whatever a run's design, its journal goes to a
    // state folder.
    const SmallFileSystem fileSystem(32 << 20);
    ASSERT_TRUE(fileSystem.mounted()) << "cannot mount a tmpfs";
    const std::string a = makeFolder(fileSystem.path() + "/A", 0755);
    const std::string b = makeFolder(fileSystem.path() + "/B", 0755);
    writeBytes(a + "/p.html", page);
    ASSERT_EQ(::link((a + "/p.html").c_str(), (b + "/p.html").c_str()), 0);
    const InodeFlag immutable(a, FS_IMMUTABLE_FL);
    ASSERT_TRUE(immutable.isSet()) << immutable.failure();

    FolderWatch watch;
    std::map<std::string, std::string> before;
    for (const std::string& folder : watched) {
        watch.add(folder, IN_CREATE | IN_MOVED_TO);
        before.merge(entriesOf(folder));
    }
    const RootsStateFolderKept rootsOwn;

    const ProcessResult result = runCliToolIn(environment, {"-q", a + "/p.html"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(b + "/p.html"), optimized(page));
    for (const FolderWatch::Event& event : watch.take())
        ADD_FAILURE() << "made in " << event.folder << ": " << event.name;
    std::map<std::string, std::string> after;
    for (const std::string& folder : watched)
        after.merge(entriesOf(folder));
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, StateFolderOfAnotherUser,
    testing::Values(StateCase{"VictimsLinkToRootOnlyFolder",
                              ForeignState::VictimsLinkToRootOnlyFolder},
                    StateCase{"VictimsFolder", ForeignState::VictimsFolder},
                    StateCase{"WritableByOthers", ForeignState::WritableByOthers}),
    [](const testing::TestParamInfo<StateCase>& test) { return test.param.name; });

// A user with no state folder that is theirs alone (no passwd entry to fall back on, and a
// home that others may write): a page that must be written in place is refused with its
// cause, untouched, and nothing of a journal goes anywhere.
TEST_F(RootRuns, WithoutAPrivateStateFolderAWriteInPlaceIsRefused) {
    constexpr uid_t nobodysUid = 54321; // no passwd entry
    const TempFolder loose;
    ::chmod(loose.path().c_str(), 0777);
    const std::string a = makeFolder(top_.file("A"), 0755, nobodysUid, nobodysUid);
    const std::string b = makeFolder(top_.file("B"), 0755, nobodysUid, nobodysUid);
    const std::string path = writeOwned(a + "/p.html", page, 0644, nobodysUid, nobodysUid);
    ASSERT_EQ(::link(path.c_str(), (b + "/p.html").c_str()), 0);

    const ProcessResult result =
        runProcess({BRISKLET_CLI, "-q", path}, {.beforeExec = [&loose] {
                       ::setenv("HOME", loose.path().c_str(), 1);
                       ::setenv("XDG_STATE_HOME", loose.path().c_str(), 1);
                       ::setgroups(0, nullptr);
                       if (::setresgid(nobodysUid, nobodysUid, nobodysUid) != 0 ||
                           ::setresuid(nobodysUid, nobodysUid, nobodysUid) != 0)
                           ::_exit(125);
                   }});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + path + ": " + cause::noStateFolder + "\n");
    EXPECT_EQ(readBytes(path), page);
    EXPECT_TRUE(folderNames(loose.path()).empty());
}

// The state folder is there and private, but takes no file (immutable): the journal of a
// write in place cannot be made, so the page is refused untouched, and the report says that
// it was the journal that failed, not the page.
TEST_F(RootRuns, AJournalThatCannotBeMadeRefusesTheWriteInPlace) {
    const SmallFileSystem fileSystem(16 << 20);
    ASSERT_TRUE(fileSystem.mounted()) << "cannot mount a tmpfs";
    const std::string state = makeFolder(fileSystem.path() + "/state", 0700);
    const std::string journals = makeFolder(state + "/brisklet", 0700);
    const std::string a = makeFolder(top_.file("A"), 0755);
    const std::string b = makeFolder(top_.file("B"), 0755);
    const std::string path = a + "/p.html";
    writeBytes(path, page);
    ASSERT_EQ(::link(path.c_str(), (b + "/p.html").c_str()), 0);
    const InodeFlag immutable(journals, FS_IMMUTABLE_FL);
    ASSERT_TRUE(immutable.isSet()) << immutable.failure();

    const ProcessResult result = runCliToolIn({{"XDG_STATE_HOME", state}}, {"-q", path});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: " + path + ": its journal: Operation not permitted\n");
    EXPECT_EQ(readBytes(path), page);
    EXPECT_EQ(hiddenFolderNames(a), std::set<std::string>{});
    EXPECT_TRUE(folderNames(journals).empty());
}

// ---------------------------------------------------------------------------------------
// A closed standard output: the descriptor the report was meant for is free, and a run opens
// files and folders by the dozen.

TEST(ClosedStandardOutput, IsReportedOnceAndNoReportLandsInAFile) {
    const TempFolder folder;
    const TempFolder links;
    const TempFolder state;
    std::vector<std::string> names;
    // Enough lines of report to fill the output's buffer several times in the run.
    for (int i = 0; i < 150; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "a-page-with-a-rather-long-name-%03d.html", i);
        names.emplace_back(name);
        writeBytes(folder.file(name), page + "<p>" + std::to_string(i) + "</p>\n");
        if (i % 3 == 0) {
            ASSERT_EQ(::link(folder.file(name).c_str(), links.file(name).c_str()), 0);
        }
    }

    const ProcessResult result =
        runProcess({"sh", "-c", "exec \"$0\" \"$@\" >&-", BRISKLET_CLI, folder.path()},
                   withEnvironment({{"XDG_STATE_HOME", state.path()}}));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "brisklet-cli: standard output: Bad file descriptor\n");
    for (int i = 0; i < 150; ++i) {
        const std::string old = page + "<p>" + std::to_string(i) + "</p>\n";
        const std::string now = readBytes(folder.file(names[i]));
        EXPECT_TRUE(now == old || now == optimized(old))
            << names[i] << ": " << firstDifference(optimized(old), now);
    }
    EXPECT_EQ(hiddenFolderNames(folder.path()), std::set<std::string>{});
    EXPECT_EQ(hiddenFolderNames(links.path()), std::set<std::string>{});
    EXPECT_EQ(savesLeftIn(state.path() + "/brisklet"), std::set<std::string>{});
}

} // namespace
