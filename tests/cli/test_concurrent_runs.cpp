// Two runs of brisklet-cli over the same folder at once: neither may spoil the other's
// saves. Every page ends as one or two passes left it, or untouched and named in an error
// of a run; no hidden file is left behind.

#include "reference/reference_optimizer.h"
#include "support/cli_tool.h"
#include "support/escaped.h"
#include "support/temp_folder.h"

#include <future>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

std::string pageNumber(int i) {
    // Lines with blanks, an empty line and a comment: every pass changes them.
    return "  <p>page " + std::to_string(i) + "</p>  \n\n<!-- c -->\n<div>\n  text\n</div>\n";
}

TEST(ConcurrentRuns, NeitherSpoilsTheOther) {
    TempFolder folder;
    std::map<std::string, std::string> old;
    for (int i = 0; i < 400; ++i) {
        const std::string path = folder.write("p" + std::to_string(i) + ".html", pageNumber(i));
        old[path] = pageNumber(i);
    }
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& [path, bytes] : old)
            writeBytes(path, bytes);
        auto first = std::async(std::launch::async, [&] {
            return runCliTool({"-q", folder.path()});
        });
        const ProcessResult second = runCliTool({"-q", folder.path()});
        const ProcessResult one = first.get();
        const std::string errors = one.err + second.err;
        // A run that names a page in an error fails; one that names none saved them all.
        for (const ProcessResult* run : {&one, &second})
            EXPECT_EQ(run->exitCode, run->err.empty() ? 0 : 1) << run->err;
        for (const auto& [path, bytes] : old) {
            const std::string now = readBytes(path);
            const std::string once = referenceOptimize(bytes, cliDefaults);
            const bool reported = errors.find(path + ".") != std::string::npos ||
                                  errors.find(path + ":") != std::string::npos;
            EXPECT_TRUE(now == once || now == referenceOptimize(once, cliDefaults) ||
                        (now == bytes && reported))
                << path << " holds " << now.size() << " bytes; against it optimized once, "
                << firstDifference(once, now) << "\nerrors:\n"
                << errors;
        }
        EXPECT_EQ(hiddenFolderNames(folder.path()), std::set<std::string>{});
        if (HasFailure())
            break;
    }
}

} // namespace
