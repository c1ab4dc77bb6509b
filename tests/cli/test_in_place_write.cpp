// A page with a second hard link is written in place, behind a journal. Another program's
// write while the journal is flushed is never lost; the pages waiting before it take their
// places first; and a page that another user may have linked into a folder is written only
// when that folder's owner answers for the name.

#include "base/causes.h"
#include "reference/reference_optimizer.h"
#include "support/cli_environment.h"
#include "support/cli_tool.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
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

// Waits until something is in the folder; false when nothing comes in ten seconds.
bool waitForEntry(const std::string& folder) {
    for (auto waited = 0ms; waited < 10s; waited += 1ms) {
        if (!folderNames(folder).empty())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Another program writes the page while its journal is flushed.

struct OtherWrite {
    const char* name;
    void (*apply)(const std::string& path);
    std::string theirs;
};

void PrintTo(const OtherWrite& write, std::ostream* out) {
    *out << write.name;
}

class WrittenDuringTheJournal : public testing::TestWithParam<OtherWrite> {};

// Each flush of the run is held back a while (strace delays its return), so that the
// other program's write lands while the journal exists and the page is not yet written.
TEST_P(WrittenDuringTheJournal, KeepsTheOtherProgramsBytes) {
    ASSERT_TRUE(haveStrace()) << "strace is missing: scripts/install-deps installs it";
    const TempFolder a;
    const TempFolder b;
    const TempFolder state;
    const std::string path = a.write("p.html", page);
    ASSERT_EQ(::link(path.c_str(), b.file("p.html").c_str()), 0);
    const std::string journals = state.path() + "/brisklet";

    ChildProcess run(
        {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync,fdatasync", "-e",
         "inject=fsync,fdatasync:delay_exit=300000", BRISKLET_CLI, "-q", path},
        withEnvironment({{"XDG_STATE_HOME", state.path()}, {"ASAN_OPTIONS", "detect_leaks=0"}}));
    ASSERT_TRUE(waitForEntry(journals)) << "no journal was made";
    // Past the clock's tick of the page's read, so that a write of the same size shows.
    std::this_thread::sleep_for(20ms);
    GetParam().apply(path);
    const ProcessResult result = run.wait();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "brisklet-cli: " + path + ": " + std::string(cause::changedMeanwhile) + "\n");
    EXPECT_EQ(readBytes(b.file("p.html")), GetParam().theirs);
    EXPECT_EQ(folderNames(journals), std::set<std::string>{});
    EXPECT_EQ(hiddenFolderNames(a.path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cli, WrittenDuringTheJournal,
                         testing::Values(OtherWrite{"Append",
                                                    [](const std::string& path) {
                                                        std::FILE* out =
                                                            std::fopen(path.c_str(), "ab");
                                                        std::fputs("<p>added</p>\n", out);
                                                        std::fclose(out);
                                                    },
                                                    page + "<p>added</p>\n"},
                                         OtherWrite{"SameSize",
                                                    [](const std::string& path) {
                                                        std::FILE* out =
                                                            std::fopen(path.c_str(), "r+b");
                                                        std::fputs("  <p>TEXT</p>", out);
                                                        std::fclose(out);
                                                    },
                                                    "  <p>TEXT</p>" + page.substr(13)}),
                         [](const testing::TestParamInfo<OtherWrite>& test) {
                             return test.param.name;
                         });

// The mark of the write in place is flushed before the page's first byte, which takes a
// disk's flush: an append meanwhile moves the page's size, which the mark alone never does.
// The mark's flush (the run's second fsync) is held back, and the page appended to once it
// bears the mark.
TEST(WrittenWhileMarked, KeepsTheOtherProgramsBytes) {
    ASSERT_TRUE(haveStrace()) << "strace is missing: scripts/install-deps installs it";
    const TempFolder a;
    const TempFolder state;
    const std::string path = a.write("p.html", page);
    ASSERT_EQ(::link(path.c_str(), a.file("q.html").c_str()), 0);
    if (::setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
    ::removexattr(path.c_str(), "user.probe");

    ChildProcess run(
        {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
         "inject=fsync:delay_exit=1000000:when=2", BRISKLET_CLI, "-q", path},
        withEnvironment({{"XDG_STATE_HOME", state.path()}, {"ASAN_OPTIONS", "detect_leaks=0"}}));
    bool marked = false;
    for (int tries = 0; tries < 500 && !marked; ++tries) {
        marked = ::getxattr(path.c_str(), "user.brisklet.journal", nullptr, 0) >= 0;
        if (!marked)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(marked) << "the page was never marked";
    std::FILE* out = std::fopen(path.c_str(), "ab");
    std::fputs("<p>added</p>\n", out);
    std::fclose(out);
    const ProcessResult result = run.wait();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "brisklet-cli: " + path + ": " + std::string(cause::changedMeanwhile) + "\n");
    EXPECT_EQ(readBytes(path), page + "<p>added</p>\n");
    EXPECT_LT(::getxattr(path.c_str(), "user.brisklet.journal", nullptr, 0), 0);
    EXPECT_EQ(folderNames(state.path() + "/brisklet"), std::set<std::string>{});
}

// ---------------------------------------------------------------------------------------
// The pages saved before a write in place take their places before it, and the report
// keeps the list's order.

TEST(InPlaceAfterWaitingPages, ComesAfterThemInTheReport) {
    const TempFolder folder;
    const TempFolder links;
    const TempFolder state;
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
        folder.write(name, page + "<p>" + name + "</p>\n");
    ASSERT_EQ(::link(folder.file("c.html").c_str(), links.file("c.html").c_str()), 0);

    const ProcessResult result = runCliToolIn({{"XDG_STATE_HOME", state.path()}}, {folder.path()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string reported;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(folder.path() + "/"))
            reported += line.substr(folder.path().size() + 1, 1);
    EXPECT_EQ(reported, "abcd") << result.out;
    EXPECT_EQ(readBytes(links.file("c.html")), optimized(page + "<p>c.html</p>\n"));
}

// ---------------------------------------------------------------------------------------
// A page with several names, reached in a folder of one owner or another.

enum class Who { Root, User };

struct HardLinkCase {
    const char* name;
    Who pageOwner;
    Who folderOwner;
    mode_t folderMode;
    Who runner;
    bool written;
};

void PrintTo(const HardLinkCase& c, std::ostream* out) {
    *out << c.name;
}

class HardLinkInFolder : public testing::TestWithParam<HardLinkCase> {
  protected:
    void SetUp() override {
        if (!isRoot())
            GTEST_SKIP() << "needs root: it makes a throw-away user with useradd and links "
                            "files between owners";
    }
};

// The page's first name is in a folder of its owner's; the second, in the folder the run
// is given, was made by root for the test (as any user can where fs.protected_hardlinks is
// 0). A refused page is left as it was, with its cause; nothing is written anywhere.
TEST_P(HardLinkInFolder, IsWrittenOnlyWhenTheFoldersOwnerAnswersForTheName) {
    const HardLinkCase& c = GetParam();
    const ThrowawayUser user;
    const auto uidOf = [&user](Who who) { return who == Who::Root ? 0 : user.uid(); };
    const auto gidOf = [&user](Who who) { return who == Who::Root ? 0 : user.gid(); };
    const TempFolder top;
    const TempFolder state;
    ::chmod(top.path().c_str(), 0755);
    const std::string home =
        makeFolder(top.file("home"), 0755, uidOf(c.pageOwner), gidOf(c.pageOwner));
    const std::string folder =
        makeFolder(top.file("given"), c.folderMode, uidOf(c.folderOwner), gidOf(c.folderOwner));
    const std::string original =
        writeOwned(home + "/page.html", page, 0644, uidOf(c.pageOwner), gidOf(c.pageOwner));
    const std::string path = folder + "/x.html";
    ASSERT_EQ(::link(original.c_str(), path.c_str()), 0);
    const ino_t inode = fileStatus(original).st_ino;

    const ProcessResult result =
        c.runner == Who::Root
            ? runCliToolIn({{"XDG_STATE_HOME", state.path()}}, {"-q", "-r", folder})
            : runCliToolAs(user, {"-q", "-r", folder});

    if (c.written) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readBytes(original), optimized(page));
    } else {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  "brisklet-cli: " + path + ": " + std::string(cause::foreignHardLink) + "\n");
        EXPECT_EQ(readBytes(original), page);
        EXPECT_EQ(folderNames(state.path()), std::set<std::string>{});
    }
    EXPECT_EQ(fileStatus(path).st_ino, inode);
    EXPECT_EQ(folderNames(folder), std::set<std::string>{"x.html"});
}

INSTANTIATE_TEST_SUITE_P(
    Cli, HardLinkInFolder,
    testing::Values(
        HardLinkCase{"RootsFileInTheUsersFolder", Who::Root, Who::User, 0755, Who::Root, false},
        HardLinkCase{"TheUsersFileInTheUsersFolder", Who::User, Who::User, 0755, Who::Root, true},
        HardLinkCase{"TheUsersFileInRootsFolder", Who::User, Who::Root, 0755, Who::Root, true},
        HardLinkCase{"TheUsersOwnFileInRootsSharedFolder", Who::User, Who::Root, 01777, Who::User,
                     false}),
    [](const testing::TestParamInfo<HardLinkCase>& test) { return test.param.name; });

} // namespace
