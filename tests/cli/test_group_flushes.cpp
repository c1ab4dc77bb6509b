// The flushes of a group of pages, seen in the run's own system calls: each page's new
// content is on the disk before its rename, and its rename is on the disk before the page
// is reported saved, so that no page printed as saved comes back old after a power loss.
// A flush that fails is either made up for (one flush per file) or reported.

#include "reference/reference_optimizer.h"
#include "support/cli_environment.h"
#include "support/cli_tool.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string page = "  <p>text</p>  \n\n<!-- note -->\n<p>more</p>\n";

// More pages than a group holds (128), so that a group's reports wait for the next one's
// flush.
std::vector<std::string> pageNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 130; ++i)
        names.push_back("p" + std::to_string(1000 + i) + ".html");
    return names;
}

std::string pageNamed(const std::string& name) {
    return page + "<p>" + name + "</p>\n";
}

// One system call of the trace, in the order the run made them.
struct Call {
    std::string name;
    std::string arguments;
    bool succeeded = false;
};

std::vector<Call> callsOf(const std::string& trace) {
    static const std::regex line(R"(^\d+ +(\w+)\((.*)\) += (-?\d+).*$)");
    std::vector<Call> calls;
    std::istringstream lines(trace);
    for (std::string text; std::getline(lines, text);)
        if (std::smatch match; std::regex_match(text, match, line))
            calls.push_back({match[1], match[2], match[3] != "-1"});
    return calls;
}

bool isFlush(const Call& call) {
    return call.succeeded &&
           (call.name == "syncfs" || call.name == "fsync" || call.name == "fdatasync");
}

// Where the call that matches comes in the trace; -1 when none does.
template <class Matches> long indexOf(const std::vector<Call>& calls, Matches&& matches) {
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (matches(calls[i]))
            return static_cast<long>(i);
    return -1;
}

bool flushBetween(const std::vector<Call>& calls, long after, long before) {
    for (long i = after + 1; i < before; ++i)
        if (isFlush(calls[static_cast<std::size_t>(i)]))
            return true;
    return false;
}

struct FlushCase {
    const char* name;
    const char* injection; // strace's -e inject=, or empty
    bool saved;            // else each page is reported failed, renamed all the same
};

void PrintTo(const FlushCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupFlushes : public testing::TestWithParam<FlushCase> {};

TEST_P(GroupFlushes, FlushEachPageBeforeItsRenameAndTheRenameBeforeItsReport) {
    ASSERT_TRUE(haveStrace()) << "strace is missing: scripts/install-deps installs it";
    const FlushCase& c = GetParam();
    const TempFolder folder;
    const TempFolder traces;
    const std::vector<std::string> names = pageNames();
    for (const std::string& name : names)
        folder.write(name, pageNamed(name));
    const std::string trace = traces.file("trace");
    std::vector<std::string> argv = {
        "strace", "-f",   "-qq",
        "-s",     "4096", "-o",
        trace,    "-e",   "trace=syncfs,fsync,fdatasync,rename,renameat,renameat2,write"};
    if (*c.injection != '\0')
        argv.insert(argv.end(), {"-e", std::string("inject=") + c.injection});
    // Line by line, so that each report is a write of its own, at the moment it is made.
    argv.insert(argv.end(), {"stdbuf", "-oL", BRISKLET_CLI, folder.path()});
    const ProcessResult result = runProcess(
        argv, withEnvironment({{"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}}));

    const std::vector<Call> calls = callsOf(readBytes(trace));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        EXPECT_EQ(readBytes(path), referenceOptimize(pageNamed(name), cliDefaults));
        const long rename = indexOf(calls, [&](const Call& call) {
            return call.succeeded && call.name.starts_with("rename") &&
                   call.arguments.ends_with("\"" + name + "\"");
        });
        ASSERT_GE(rename, 0) << "the page was not renamed into place";
        EXPECT_TRUE(flushBetween(calls, -1, rename)) << "no flush before the rename";
        const long report = indexOf(calls, [&](const Call& call) {
            return call.name == "write" && call.arguments.starts_with("1, \"" + path + ": ");
        });
        if (c.saved) {
            ASSERT_GE(report, 0) << "the page was not reported";
            EXPECT_TRUE(flushBetween(calls, rename, report))
                << "the page was reported before its rename was flushed";
        } else {
            EXPECT_EQ(report, -1) << "a page whose rename may be lost was reported saved";
            EXPECT_NE(result.err.find("brisklet-cli: " + path + ": Input/output error\n"),
                      std::string::npos)
                << result.err;
        }
    }
    EXPECT_EQ(result.exitCode, c.saved ? 0 : 1) << result.err;
}

// The whole file system's flush failing once leaves a flush of each file before its rename;
// the flush of the renames failing (every flush after the first) reports every page whose
// rename it was to take along as not written.
INSTANTIATE_TEST_SUITE_P(
    Cli, GroupFlushes,
    testing::Values(FlushCase{"AsItIs", "", true},
                    FlushCase{"WholeFlushFails", "syncfs:error=EIO:when=1", true},
                    FlushCase{"FlushOfTheRenamesFails", "syncfs:error=EIO:when=2+", false}),
    [](const testing::TestParamInfo<FlushCase>& test) { return test.param.name; });

} // namespace
