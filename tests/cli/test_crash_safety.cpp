// brisklet-cli killed with SIGKILL at random moments of a run: every file must hold its old
// bytes or exactly its optimized bytes, no visible file may appear or vanish, and the next
// normal run over the folder must leave no temporary file behind. Pages with a second hard
// link are written in place: one killed in the middle may hold a mix, but only while the
// journal of its write is in the user's state folder, and the next run that meets the
// page, by its other name too, completes it.

#include "base/causes.h"
#include "optimizer/optimize.h"
#include "platform/linux/file_io.h"
#include "platform/linux/journal.h"
#include "platform/shared/leftover_names.h"
#include "support/cli_environment.h"
#include "support/cli_tool.h"
#include "support/escaped.h"
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Lines of the kinds the pass changes (indentation, blank lines, comments on one line and
// across lines, LF and CR LF ends), so that almost every file differs after a run.
std::string generatedPage(std::mt19937& random, std::size_t size) {
    static const std::vector<std::string> lines = {
        "<html>\r\n",
        "  <p class=\"x\">Some text of a paragraph</p>\n",
        "\t\t<td>cell</td>   \r\n",
        "\r\n",
        "   \n",
        "<!-- a comment -->\r\n",
        "<div><!-- begins\r\n  and ends --> here</div>\n",
        "<script>var a = 1; // <!-- inside -->\r\n</script>\r\n",
    };
    std::string page;
    while (page.size() < size)
        page += lines[random() % lines.size()];
    return page;
}

// The visible and the hidden names in a folder.
struct Listing {
    std::set<std::string> visible;
    std::vector<std::string> hidden;
};

Listing listFolder(const std::string& folder) {
    Listing listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.'))
            listing.hidden.push_back(name);
        else
            listing.visible.insert(name);
    }
    return listing;
}

// The runs clean up bytes only: the scanner of what the browser shows would stretch a large
// page's pass before its save (most of all under the sanitizers), and the kills are for the
// save.
constexpr OptimizeOptions bytesRun = [] {
    OptimizeOptions options = cliDefaults;
    options.keepRendering = false;
    return options;
}();

// Starts brisklet-cli on the folder and kills it after the delay (it may have ended by
// then). Gives whether the kill ended it.
bool runAndKill(const std::string& folder, std::chrono::microseconds delay) {
    ChildProcess cli({BRISKLET_CLI, "-q", "--bytes", folder});
    std::this_thread::sleep_for(delay);
    cli.kill(SIGKILL);
    return cli.wait().signal == SIGKILL;
}

// A kill tests what the process leaves behind, not what the disk keeps through a power
// loss, so the files may live in memory where the file system has one: a flush of a real
// disk waits for every other writer on the machine and would only stretch each round.
std::string killFolderParent() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "";
}

struct CrashCase {
    const char* name;
    int fileCount;
    std::size_t minSize;
    std::size_t maxSize;
    int rounds;
    bool hardLinked = false;
    // A large page's journal and write take much of its run: kills land there.
    bool mustMeetAJournal = false;
};

std::string journalOf(const std::string& stateFolder, const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    ::fstat(fd.get(), &st);
    return stateFolder + "/brisklet/" + journalName(fileSystemIdOf(fd.get(), st), st.st_ino);
}

// Where a file that holds neither its old nor its optimized bytes parts from each.
std::string differencesFrom(const std::string& old, const std::string& optimized,
                            const std::string& now) {
    return "against its old bytes, " + firstDifference(old, now) +
           "\nagainst its optimized bytes, " + firstDifference(optimized, now);
}

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledRuns : public testing::TestWithParam<CrashCase> {
  protected:
    void SetUp() override {
        ::setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
        const CrashCase& c = GetParam();
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> size(c.minSize, c.maxSize);
        for (int i = 0; i < c.fileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "page-%03d.html", i);
            const std::string bytes = generatedPage(random, size(random));
            old_[name] = bytes;
            optimized_[name] = optimize(bytes, bytesRun);
            ASSERT_NE(old_[name], optimized_[name]) << name;
        }
        restore();
        if (!c.hardLinked)
            return;
        for (const auto& [name, bytes] : old_)
            ASSERT_EQ(::link(folder_.file(name).c_str(), links_.file(name).c_str()), 0);
    }

    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    void restore() {
        for (const auto& [name, bytes] : old_) {
            const std::string path = folder_.file(name);
            if (!std::filesystem::exists(path) || readBytes(path) != bytes)
                writeBytes(path, bytes);
        }
    }

    // Every file holds its old or its optimized bytes, or is being written in place behind
    // its journal; the names are the same; hidden files are only the save's temporaries.
    // Gives the number of those, and of journals.
    std::size_t checkAfterKill() {
        const Listing listing = listFolder(folder_.path());
        std::set<std::string> expectedNames;
        for (const auto& [name, bytes] : old_)
            expectedNames.insert(name);
        EXPECT_EQ(listing.visible, expectedNames);
        const std::set<std::string> hidden(listing.hidden.begin(), listing.hidden.end());
        for (const std::string& name : listing.hidden)
            EXPECT_TRUE(isTemporaryFileName(name)) << name;
        for (const auto& [name, bytes] : old_) {
            const std::string now = readBytes(folder_.file(name));
            const bool journaled =
                std::filesystem::exists(journalOf(state_.path(), folder_.file(name)));
            journaled_ += journaled;
            midWrites_ += journaled && now != bytes && now != optimized_[name];
            EXPECT_TRUE(now == bytes || now == optimized_[name] || journaled)
                << name << " holds " << now.size() << " bytes, neither its old " << bytes.size()
                << " nor its optimized " << optimized_[name].size() << ", and has no journal\n"
                << differencesFrom(bytes, optimized_[name], now);
            ++filesChecked_;
        }
        return listing.hidden.size() + journals().size();
    }

    std::set<std::string> journals() const {
        return std::filesystem::exists(state_.file("brisklet"))
                   ? folderNames(state_.file("brisklet"))
                   : std::set<std::string>{};
    }

    // A run over the pages' other names completes the writes in place that a killed run
    // left, and then optimizes each page as it stands: one that held its old bytes from
    // them, one written or completed from its optimized bytes. No journal is left.
    void checkCompletion() {
        std::map<std::string, std::string> expected;
        for (const auto& [name, bytes] : old_) {
            const std::string now = readBytes(folder_.file(name));
            expected[name] = optimize(now == bytes ? bytes : optimized_[name], bytesRun);
        }
        const ProcessResult result = runCliTool({"-q", "--bytes", links_.path()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(journals().empty()) << *journals().begin();
        for (const auto& [name, bytes] : expected) {
            const std::string now = readBytes(folder_.file(name));
            EXPECT_TRUE(now == bytes) << name << " is not what completing and optimizing gives\n"
                                      << firstDifference(bytes, now);
        }
    }

    // A normal run optimizes every file as it stands (a killed run may have done some
    // already) and removes what the killed run left. Gives the time the run took.
    std::chrono::microseconds checkCleanRun() {
        std::map<std::string, std::string> expected;
        for (const auto& [name, bytes] : old_)
            expected[name] = optimize(readBytes(folder_.file(name)), bytesRun);
        const Clock::time_point start = Clock::now();
        const ProcessResult result = runCliTool({"-q", "--bytes", folder_.path()});
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const Listing listing = listFolder(folder_.path());
        EXPECT_TRUE(listing.hidden.empty()) << listing.hidden.front();
        for (const auto& [name, bytes] : expected) {
            const std::string written = readBytes(folder_.file(name));
            EXPECT_TRUE(written == bytes) << name << ": " << firstDifference(bytes, written);
        }
        return took;
    }

    TempFolder state_{killFolderParent()};
    TempFolder folder_{killFolderParent()};
    TempFolder links_{killFolderParent()};
    std::map<std::string, std::string> old_;
    std::map<std::string, std::string> optimized_;
    std::size_t filesChecked_ = 0;
    int journaled_ = 0;
    int midWrites_ = 0;
};

TEST_P(KilledRuns, LeaveOldOrOptimizedBytesAndTheNextRunCleansUp) {
    const CrashCase& c = GetParam();
    // The shorter of two whole runs (the first one also warms the caches) sets the span the
    // kills are spread over.
    std::chrono::microseconds wholeRun = checkCleanRun();
    restore();
    wholeRun = std::min(wholeRun, checkCleanRun());
    restore();

    std::mt19937 random(2024);
    // A page is written in place at the end of its pass, after its journal: the kills of
    // those runs fall in the later part of the run, where the writes are.
    std::uniform_int_distribution<std::int64_t> delay(c.hardLinked ? wholeRun.count() / 2 : 0,
                                                      wholeRun.count());
    int killedMidRun = 0;
    int leftTemporaries = 0;
    for (int round = 1; round <= c.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        killedMidRun += runAndKill(folder_.path(), std::chrono::microseconds(delay(random)));
        const std::size_t temporaries = checkAfterKill();
        leftTemporaries += temporaries > 0;
        if (c.hardLinked)
            checkCompletion();
        // Only a killed save leaves something to clean; the last round cleans either way.
        if (temporaries > 0 || round == c.rounds)
            checkCleanRun();
        restore();
        if (HasFailure())
            break;
    }
    std::printf("%d rounds, %d killed mid-run, %d left temporary files or journals, %d pages "
                "killed behind their journal, %d of them mid-write, %zu files checked\n",
                c.rounds, killedMidRun, leftTemporaries, journaled_, midWrites_, filesChecked_);
    // Runs that were never killed, or never behind the journal of a large page written in
    // place, would prove nothing. (The exact moments of a write in place, the mix among them,
    // are killed one by one in test_adversary.)
    EXPECT_GT(killedMidRun, 0);
    if (c.mustMeetAJournal) {
        EXPECT_GT(journaled_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, KilledRuns,
    testing::Values(CrashCase{"ManyFiles", 300, 1000, 12000, 28},
                    CrashCase{"OneLargeFile", 1, 24 << 20, 24 << 20, 12},
                    CrashCase{"ManyHardLinkedFiles", 100, 1000, 12000, 20, true},
                    CrashCase{"OneLargeHardLinkedFile", 1, 24 << 20, 24 << 20, 30, true, true}),
    [](const testing::TestParamInfo<CrashCase>& test) { return test.param.name; });

// Killed before the page's first write (at the flush of its journal's folder), a save left
// its journal and the old page; the author then cut the page's last line in place. The next
// run leaves the cut as it is and reports the page: completing the old save would put the
// line back.
TEST(KilledWriteInPlace, AnEditMadeSinceStaysAndIsReported) {
    if (!haveStrace())
        GTEST_SKIP() << "strace is missing: scripts/install-deps installs it";
    const TempFolder state;
    const TempFolder folder;
    const std::string page = "<p>a</p>   <!-- a comment that the run removes -->\n<p>last</p>\n";
    const std::string cut = page.substr(0, page.find("<p>last"));
    const std::string path = folder.write("a.htm", page);
    ASSERT_EQ(::link(path.c_str(), folder.file("b.htm").c_str()), 0);
    const Environment environment = {{"XDG_STATE_HOME", state.path()}};
    const ProcessResult killed = runCliToolKilledAt("fsync", 1, environment, {"-q", path});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    ASSERT_EQ(readBytes(path), page);
    ASSERT_EQ(hiddenFolderNames(state.file("brisklet")).size(), 1u);

    writeBytes(folder.file("b.htm"), cut);
    const ProcessResult next = runCliToolIn(environment, {"-q", path});
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_NE(next.err.find(cause::writtenAfterKill), std::string::npos) << next.err;
    EXPECT_EQ(readBytes(path), cut);
    EXPECT_EQ(hiddenFolderNames(state.file("brisklet")), std::set<std::string>{});
}

} // namespace
