// On a file system that keeps times to the second, another program's write of the same size
// within the second of the page's last change leaves the page's size and times as they were
// read. The save reads such a page again before it takes the page's place or writes over
// it, so that the other program's bytes are kept and the page reported as changed.

#include "base/causes.h"
#include "support/cli_environment.h"
#include "support/loop_file_system.h"
#include "support/temp_folder.h"
#include "support/throwaway_user.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string ours = "<p>\n   version one    \n</p>\n";
const std::string theirs = "<p>\n   VERSION TWO    \n</p>\n";

std::string repeated(const std::string& bytes, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += bytes;
    return all;
}

// Waits until a second of the clock begins (and the file system's coarser clock is in it
// too), so that what follows in the next few tenths falls within one second.
void waitForAFreshSecond() {
    const auto now = std::chrono::system_clock::now();
    const auto next = std::chrono::ceil<std::chrono::seconds>(now);
    std::this_thread::sleep_until(next + 10ms);
}

// Waits until something is in the folder; false when nothing comes in ten seconds.
bool waitForEntry(const std::string& folder, bool hidden) {
    for (auto waited = 0ms; waited < 10s; waited += 1ms) {
        if (!(hidden ? hiddenFolderNames(folder) : folderNames(folder)).empty())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Writes their paragraph over the page's last one.
void rewriteSameSize(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    std::fseek(out, -static_cast<long>(theirs.size()), SEEK_END);
    std::fputs(theirs.c_str(), out);
    std::fclose(out);
}

struct SaveKind {
    const char* name;
    bool hardLinked; // a second name: written in place, behind a journal
    // The flush held back a while (strace delays it), after the page was read and before
    // the last check: the group's flush of a new file, the journal's flush.
    const char* delayed;
    int paragraphs; // a page of more than a mebibyte is read again piece by piece
};

void PrintTo(const SaveKind& kind, std::ostream* out) {
    *out << kind.name;
}

class SameSecondRewrite : public testing::TestWithParam<SaveKind> {
  protected:
    void SetUp() override {
        if (!isRoot())
            GTEST_SKIP() << "needs root to mount a loop file system that keeps whole seconds";
        if (!haveStrace())
            GTEST_SKIP() << "strace is missing: scripts/install-deps installs it";
    }
};

// A round where the rewrite still fell into the next second (a slow machine) shows
// nothing: the times tell it there. It is tried again.
TEST_P(SameSecondRewrite, KeepsTheOtherProgramsBytes) {
    const SaveKind& kind = GetParam();
    const LoopFileSystem disk(LoopFileSystem::Times::WholeSeconds);
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    for (int round = 0; round < 3; ++round) {
        const TempFolder folder(disk.path());
        const TempFolder links(disk.path());
        const TempFolder state;
        const std::string watched = kind.hardLinked ? state.path() + "/brisklet" : folder.path();
        waitForAFreshSecond();
        const std::string page = repeated(ours, kind.paragraphs);
        const std::string path = folder.write("page.html", page);
        if (kind.hardLinked) {
            ASSERT_EQ(::link(path.c_str(), links.file("page.html").c_str()), 0);
        }
        const timespec changed = fileStatus(path).st_ctim;
        ASSERT_EQ(changed.tv_nsec, 0) << "the file system keeps times finer than seconds";

        ChildProcess run({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                          std::string("inject=") + kind.delayed + ":delay_enter=300000",
                          BRISKLET_CLI, "-q", path},
                         withEnvironment({{"XDG_STATE_HOME", state.path()},
                                          {"ASAN_OPTIONS", "detect_leaks=0"}}));
        ASSERT_TRUE(waitForEntry(watched, !kind.hardLinked)) << "the save never began";
        rewriteSameSize(path);
        const bool sameSecond = fileStatus(path).st_ctim.tv_sec == changed.tv_sec;
        const ProcessResult result = run.wait();
        if (!sameSecond)
            continue;

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  "brisklet-cli: " + path + ": " + std::string(cause::changedMeanwhile) + "\n");
        const std::string now = readBytes(path);
        EXPECT_TRUE(now == page.substr(0, page.size() - ours.size()) + theirs)
            << "it ends in: " << now.substr(now.size() - std::min(now.size(), ours.size()));
        EXPECT_EQ(hiddenFolderNames(folder.path()), std::set<std::string>{});
        EXPECT_EQ(folderNames(state.path() + "/brisklet"), std::set<std::string>{});
        return;
    }
    FAIL() << "no rewrite fell within the second of the page's last change";
}

INSTANTIATE_TEST_SUITE_P(Cli, SameSecondRewrite,
                         testing::Values(SaveKind{"NewFile", false, "syncfs", 1},
                                         SaveKind{"InPlace", true, "fsync,fdatasync", 1},
                                         SaveKind{"LargeNewFile", false, "syncfs", 40000}),
                         [](const testing::TestParamInfo<SaveKind>& test) {
                             return test.param.name;
                         });

} // namespace
