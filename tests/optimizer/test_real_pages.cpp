// optimize() against the naive reference on the HTML pages of a Debian documentation
// package (sqlite3-doc, installed by scripts/install-deps for this test alone), byte for
// byte: every page and every flag combination in each run, each page under a share of the
// combinations (support/sweep_sample.h); make test-full takes them all.

#include "optimizer/optimize.h"
#include "reference/reference_optimizer.h"
#include "support/escaped.h"
#include "support/option_combinations.h"
#include "support/sweep_sample.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The reference starts every search at the beginning of the text and moves the rest of it
// at every deletion, so a page's cost grows with its size times its lines; the few pages
// above this size would take longer than all the others together.
constexpr std::uintmax_t maxPageSize = 96 * 1024;

// One page and combination in this many: the whole cross product takes a minute under the
// sanitizers, a sixteenth of it a few seconds.
constexpr unsigned sampleShare = 16;

std::vector<std::filesystem::path> realPages() {
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRISKLET_REAL_PAGES))
        if (entry.is_regular_file() && entry.path().extension() == ".html" &&
            entry.file_size() <= maxPageSize)
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The first line where two results part, so that a failure shows a few lines of a page and
// not all of it.
TEST(RealPages, OptimizeMatchesTheReferenceUnderEveryFlagCombination) {
    const std::vector<std::filesystem::path> pages = realPages();
    ASSERT_FALSE(pages.empty()) << "no pages under " << BRISKLET_REAL_PAGES
                                << "; scripts/install-deps installs sqlite3-doc";
    const std::vector<OptimizeOptions> combinations = allOptionCombinations();
    const SweepSample sample(sampleShare);
    int differing = 0;
    std::size_t compared = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string bytes = readBytes(pages[page].string());
        for (std::size_t set = 0; set < combinations.size() && differing < 5; ++set) {
            if (!sample.takes(page, set))
                continue;
            const OptimizeOptions& options = combinations[set];
            const std::string expected = referenceOptimize(bytes, options);
            const std::string actual = optimize(bytes, options);
            ++compared;
            if (actual != expected) {
                ++differing;
                ADD_FAILURE() << pages[page] << " with " << describe(options) << " differs "
                              << firstDifference(expected, actual)
                              << "\nsample: " << sample.described();
            }
        }
    }
    std::printf("%zu pages of at most %ju bytes under %zu combinations of options: %zu pairs "
                "compared, %s\n",
                pages.size(), maxPageSize, combinations.size(), compared,
                sample.described().c_str());
}

} // namespace
